#include "engine/storage/json.h"

#include "engine/log/log.h"
#include "engine/log/log_excerpt.h"
#include "engine/storage/files.h"

namespace engine {
namespace {
// Room for the parser's own words and position, plus the start of the token it quotes.
constexpr std::size_t kJsonErrorBytes = 200;
}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // The parser quotes the token it stopped at, which in a damaged file can be megabytes long.
    Log::warnf("{}: invalid JSON: {}", source, logExcerpt(e.what(), kJsonErrorBytes));
  } catch (const std::exception& e) {
    Log::warnf("{}: cannot parse JSON: {}", source, logExcerpt(e.what(), kJsonErrorBytes));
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
