#pragma once
// Typed reads of JSON fields that never throw. A field that is missing keeps the
// value it had; a field of the wrong type or out of range is reported as
// "<file> <json-pointer>: <problem>" and keeps the value it had as well.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/storage/json.h"

namespace petloom {

class JsonReport {
 public:
  // `source` names the file in every message; messages are logged as warnings
  // unless `quiet` (the content checker prints them itself).
  explicit JsonReport(std::string source, bool quiet = false) : source_(std::move(source)), quiet_(quiet) {}

  void problem(std::string_view pointer, std::string_view what);
  const std::string& source() const { return source_; }
  const std::vector<std::string>& messages() const { return messages_; }
  bool ok() const { return messages_.empty(); }

 private:
  std::string source_;
  bool quiet_;
  std::vector<std::string> messages_;
};

std::string JsonChild(std::string_view pointer, std::string_view key);
std::string JsonChild(std::string_view pointer, size_t index);

// Each returns true when the field was present and read.
bool ReadInt(const engine::Json& obj, std::string_view key, int& out, JsonReport& r, std::string_view at);
bool ReadBool(const engine::Json& obj, std::string_view key, bool& out, JsonReport& r, std::string_view at);
bool ReadFloat(const engine::Json& obj, std::string_view key, float& out, JsonReport& r, std::string_view at);
bool ReadString(const engine::Json& obj, std::string_view key, std::string& out, JsonReport& r,
                std::string_view at);
bool ReadVec3(const engine::Json& obj, std::string_view key, engine::vec3& out, JsonReport& r,
              std::string_view at);
bool ReadColor(const engine::Json& obj, std::string_view key, engine::Color& out, JsonReport& r,
               std::string_view at);
bool ReadStringList(const engine::Json& obj, std::string_view key, std::vector<std::string>& out, JsonReport& r,
                    std::string_view at);
bool ReadIntList(const engine::Json& obj, std::string_view key, std::vector<int>& out, JsonReport& r,
                 std::string_view at);
// The array under `key`, or nullptr (reported when present but not an array).
const engine::Json* FindArray(const engine::Json& obj, std::string_view key, JsonReport& r, std::string_view at);
// A JSON integer as a 32-bit int; false when it is not an integer or out of range.
bool JsonToInt(const engine::Json& v, int& out);

}  // namespace petloom
