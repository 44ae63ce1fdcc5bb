/*
 * Reads player names from a JSON file and hands out the list for the language in use. PvpNames
 * picks the language and keeps each result for the life of the process, LoadPvpNames opens the
 * file, and ReadPvpNames chooses between the language's own list and the shared one. Problems
 * don't stop the reading: they collect as text in a vector passed down through the calls, and
 * PvpNames writes them to the log.
 */
#include "game/battle/pvp_names.h"

#include <map>

#include "engine/device/language.h"
#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"

namespace petloom {

namespace {

// The names of one list; where names the list in messages ("/names", "/byLanguage/ja").
std::vector<std::string> readList(const engine::Json& list, const std::string& f, const std::string& where,
                                  std::vector<std::string>& problems) {
  std::vector<std::string> out;
  if (!list.is_array()) {
    problems.push_back(f + " " + where + ": must be a list of names");
    return out;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& n = list[i];
    // The limit counts bytes, not characters: a name in three-byte UTF-8 characters can have at
    // most 8 of them. A bad entry is reported by its index and skipped, and the good ones keep
    // their order.
    if (!n.is_string() || n.get<std::string>().empty() || n.get<std::string>().size() > 24) {
      problems.push_back(f + " " + where + "/" + std::to_string(i) + ": must be a name of 1 to 24 bytes");
      continue;
    }
    out.push_back(n.get<std::string>());
  }
  if (out.empty()) problems.push_back(f + " " + where + ": the list is empty");
  return out;
}

}  // namespace

std::vector<std::string> LoadPvpNames(const std::filesystem::path& file, std::string_view language,
                                      std::vector<std::string>& problems) {
  const std::string f = "config/" + file.filename().string();
  auto root = engine::readJsonFile(file);
  if (!root) {
    problems.push_back(f + " : " + (engine::files::exists(file) ? "not valid JSON" : "file missing") +
                       "; pvp players get made-up names");
    return {};
  }
  return ReadPvpNames(*root, f, language, problems);
}

std::vector<std::string> ReadPvpNames(const engine::Json& root, std::string_view file, std::string_view language,
                                      std::vector<std::string>& problems) {
  const std::string f(file);
  const auto it = root.find("names");
  std::vector<std::string> shared;
  if (it == root.end())
    problems.push_back(f + " /names: must be a list of names");
  else
    shared = readList(*it, f, "/names", problems);
  std::vector<std::string> own;
  if (const auto by = root.find("byLanguage"); by != root.end()) {
    if (!by->is_object()) {
      problems.push_back(f + " /byLanguage: must map language codes to lists of names");
    } else {
      for (auto l = by->begin(); l != by->end(); ++l) {
        // Lists of other languages are read too, so that a single load reports the problems of the
        // whole file.
        auto names = readList(l.value(), f, "/byLanguage/" + l.key(), problems);
        if (l.key() == language) own = std::move(names);
      }
    }
  }
  // A language list with no usable name left counts as absent, so it falls back to the shared one.
  return own.empty() ? shared : own;
}

const std::vector<std::string>& PvpNames() {
  // One list per language, each read (and its problems reported) the first time it is asked for.
  static std::map<engine::Language, std::vector<std::string>> lists;
  const engine::Language language = engine::currentLanguage();
  if (auto it = lists.find(language); it != lists.end()) return it->second;
  std::vector<std::string> problems;
  auto list = LoadPvpNames(assetsDir() / "config" / "pvp_names.json",
                           language == engine::Language::Other ? "" : engine::languageCode(language), problems);
  // Each load checks all lists, so later languages would only repeat these lines. The test must
  // come before the emplace below, which makes the map non-empty.
  if (lists.empty())
    for (const auto& p : problems) engine::Log::warnf("pvp names: {}", p);
  // Map nodes don't move, so a returned reference stays valid when other languages are added.
  return lists.emplace(language, std::move(list)).first->second;
}

}  // namespace petloom
