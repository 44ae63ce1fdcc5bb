#pragma once
// How many slots the shop screen's grid has on each tab, from
// assets/config/shop_screen.json, an object; every key is optional:
//   "skinSlots"  int, 1..kMaxSlots   default: the number of character skins
//   "eggSlots"   int, 1..kMaxSlots   default: the number of pets from pet 4 on
// A grid that does not match its catalogue is a content error: slots beyond the
// catalogue show "coming soon", and entries beyond the grid can never be drawn. At
// run time such a grid is used as it is, with one warning: the draw only picks
// entries the grid shows.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "game/meta/shop_draw.h"

namespace petloom {

class GameConfigsSO;

struct ShopGridSizes {
  static constexpr int kMaxSlots = 60;
  int skinSlots = 0;
  int eggSlots = 0;

  int SlotsOf(ShopTab tab) const { return tab == ShopTab::Skins ? skinSlots : eggSlots; }
  int MostSlots() const { return skinSlots > eggSlots ? skinSlots : eggSlots; }
};

// Reads `root` (from `source`, named in every problem) against the catalogues of cfg.
// Problems are appended as "<source> <json-pointer>: <problem>".
ShopGridSizes ReadShopGridSizes(const engine::Json* root, std::string_view source, const GameConfigsSO& cfg,
                                std::vector<std::string>& problems);
// The shipped file; its problems are logged as warnings.
ShopGridSizes LoadShopGridSizes(const GameConfigsSO& cfg);
// The problems of <assets>/config/shop_screen.json (a missing file is none).
void CheckShopGridContent(const std::filesystem::path& assets, const GameConfigsSO& cfg,
                          std::vector<std::string>& out);

}  // namespace petloom
