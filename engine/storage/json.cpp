#include "engine/storage/json.h"

#include "engine/log/log.h"
#include "engine/storage/files.h"

namespace engine {

std::optional<Json> parseJson(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    Log::warnf("{}: invalid JSON: {}", source, e.what());
  } catch (const std::exception& e) {
    Log::warnf("{}: cannot parse JSON: {}", source, e.what());
  }
  return std::nullopt;
}

std::string dumpJson(const Json& value) {
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    Log::errorf("json: cannot write a value: {}", e.what());
    return "null";
  }
}

std::optional<Json> readJsonFile(const std::filesystem::path& file) {
  if (!files::exists(file)) return std::nullopt;
  auto text = files::readAll(file);
  if (!text) return std::nullopt;  // readAll logged why
  return parseJson(*text, file.string());
}

bool writeJsonFile(const std::filesystem::path& file, const Json& value) {
  return files::writeAll(file, dumpJson(value));
}

}  // namespace engine
