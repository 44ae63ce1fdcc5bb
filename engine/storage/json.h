#pragma once
// JSON as the game stores it: keys keep their declaration order, output is compact.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses `text`; on failure logs "<source>: invalid JSON: <reason>" and returns nullopt.
std::optional<Json> parseJson(std::string_view text, std::string_view source);

// Compact text (no spaces or line breaks). Never throws: invalid UTF-8 in strings
// is replaced rather than rejected.
std::string dumpJson(const Json& value);

// Reads and parses a whole file. A missing file returns nullopt silently (callers
// treat it as "no record yet"); an unreadable or malformed one is logged naming the file.
std::optional<Json> readJsonFile(const std::filesystem::path& file);

// Writes the compact text atomically (see files::writeAll).
bool writeJsonFile(const std::filesystem::path& file, const Json& value);

}  // namespace engine
