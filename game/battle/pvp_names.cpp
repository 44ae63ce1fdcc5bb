#include "game/battle/pvp_names.h"

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"

namespace petloom {

std::vector<std::string> LoadPvpNames(const std::filesystem::path& file, std::vector<std::string>& problems) {
  std::vector<std::string> out;
  const std::string f = "config/" + file.filename().string();
  auto root = engine::readJsonFile(file);
  if (!root) {
    problems.push_back(f + " : " + (engine::files::exists(file) ? "not valid JSON" : "file missing") +
                       "; pvp players get made-up names");
    return out;
  }
  const auto it = root->find("names");
  if (it == root->end() || !it->is_array()) {
    problems.push_back(f + " /names: must be a list of names");
    return out;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& n = (*it)[i];
    if (!n.is_string() || n.get<std::string>().empty() || n.get<std::string>().size() > 24) {
      problems.push_back(f + " /names/" + std::to_string(i) + ": must be a name of 1 to 24 bytes");
      continue;
    }
    out.push_back(n.get<std::string>());
  }
  if (out.empty()) problems.push_back(f + " /names: the list is empty");
  return out;
}

const std::vector<std::string>& PvpNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> problems;
    auto list = LoadPvpNames(assetsDir() / "config" / "pvp_names.json", problems);
    for (const auto& p : problems) engine::Log::warnf("pvp names: {}", p);
    return list;
  }();
  return names;
}

}  // namespace petloom
