#pragma once
// The names pvp opponents and the ranking board's other rows carry, read once from
// assets/config/pvp_names.json: "names", a list of texts, read in languages written
// in the Latin alphabet, and "byLanguage", lists by language code ("ja", "ar", ...)
// of names written the way players of that language write them. A language without
// its own list reads "names". A missing or unreadable file is reported once and the
// boards make up "Player1234"-style names instead; a bad language list is reported
// and that language reads "names".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

// The list for the language the game shows.
const std::vector<std::string>& PvpNames();
// The names of the list file for a language code ("" = the shared list); `problems`
// gets "<file> <json-pointer>: <rule>" lines for every list of the file.
std::vector<std::string> LoadPvpNames(const std::filesystem::path& file, std::string_view language,
                                      std::vector<std::string>& problems);
// The same from the file's parsed text (`file` names it in problems).
std::vector<std::string> ReadPvpNames(const engine::Json& root, std::string_view file, std::string_view language,
                                      std::vector<std::string>& problems);
inline std::vector<std::string> LoadPvpNames(const std::filesystem::path& file, std::vector<std::string>& problems) {
  return LoadPvpNames(file, "", problems);
}

}  // namespace petloom
