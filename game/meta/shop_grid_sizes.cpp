/*
 * Works out how many slots each shop tab shows, falling back to the catalogue's own size wherever
 * the content file gives nothing usable. One reader does the checking for both the running game
 * and the content check. It appends problems to the caller's list instead of logging them, so the
 * loader can log that list as warnings while the check hands it on to its own caller.
 */
#include "game/meta/shop_grid_sizes.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"

namespace petloom {

namespace {

constexpr std::string_view kFile = "config/shop_screen.json";

// Sets out to the catalogue size first, so an absent or rejected key leaves a grid that fits. The
// range check applies to the file's number, not to the catalogue size used as the default. With 10
// skins, 0 or 61 is reported and gives 10, while 14 is reported as 4 beyond the catalogue and
// still gives 14.
void readSlots(const engine::Json& root, std::string_view key, const char* what, int catalogue, int& out,
               std::string_view source, std::vector<std::string>& problems) {
  out = catalogue;
  const std::string name(key);
  if (!root.contains(name)) return;
  int v = 0;
  const std::string at = JsonChild("", key);
  if (!JsonToInt(root.at(name), v) || v < 1 || v > ShopGridSizes::kMaxSlots) {
    problems.push_back(fmt::format("{} {}: must be a whole number of slots from 1 to {}; the grid shows the {} {}",
                                   source, at, ShopGridSizes::kMaxSlots, catalogue, what));
    return;
  }
  if (v > catalogue)
    problems.push_back(fmt::format("{} {}: {} slots, {} beyond the {} {} (shown as coming soon)", source, at, v,
                                   v - catalogue, catalogue, what));
  else if (v < catalogue)
    problems.push_back(fmt::format("{} {}: {} slots show fewer than the {} {}; the rest can never be drawn", source,
                                   at, v, catalogue, what));
  out = v;
}

}  // namespace

ShopGridSizes ReadShopGridSizes(const engine::Json* root, std::string_view source, const GameConfigsSO& cfg,
                                std::vector<std::string>& problems) {
  ShopGridSizes g;
  const int skins = ShopCatalogueSize(cfg, ShopTab::Skins);
  const int eggs = ShopCatalogueSize(cfg, ShopTab::Eggs);
  g.skinSlots = skins;
  g.eggSlots = eggs;
  if (!root) return g;
  if (!root->is_object()) {
    problems.push_back(fmt::format("{} /: the top level must be an object; the grids fit the catalogues", source));
    return g;
  }
  readSlots(*root, "skinSlots", "character skins", skins, g.skinSlots, source, problems);
  readSlots(*root, "eggSlots", "pets sold as eggs", eggs, g.eggSlots, source, problems);
  return g;
}

ShopGridSizes LoadShopGridSizes(const GameConfigsSO& cfg) {
  const auto file = assetsDir() / kFile;
  std::vector<std::string> problems;
  ShopGridSizes g;
  if (!engine::files::exists(file)) {
    g = ReadShopGridSizes(nullptr, kFile, cfg, problems);
  } else {
    auto root = engine::readJsonFile(file);
    if (!root) problems.push_back(std::string(kFile) + " : not valid JSON; the grids fit the catalogues");
    // A file that did not parse goes on as a null root, which yields the catalogue sizes and adds
    // no second problem.
    g = ReadShopGridSizes(root ? &*root : nullptr, kFile, cfg, problems);
  }
  for (const auto& p : problems) engine::Log::warn(p);
  return g;
}

void CheckShopGridContent(const std::filesystem::path& assets, const GameConfigsSO& cfg,
                          std::vector<std::string>& out) {
  const auto file = assets / kFile;
  if (!engine::files::exists(file)) return;
  auto root = engine::readJsonFile(file);
  if (!root) {
    out.push_back(std::string(kFile) + " : not valid JSON");
    return;
  }
  // The returned sizes are dropped; the call is made for the problems it appends.
  ReadShopGridSizes(&*root, kFile, cfg, out);
}

}  // namespace petloom
