// The shop screen's grid sizes of any content, read against the shipped catalogues
// (loaded once), then the draw the screen runs over each tab's grid. Sizes stay within
// the grid's bounds and the draw only picks a locked entry the grid shows.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/rng.h"
#include "game/data/game_configs_so.h"
#include "game/meta/shop_grid_sizes.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  GameConfigsSO::Instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto root = engine::parseJson(text, "config/shop_screen.json");
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  std::vector<std::string> problems;
  const ShopGridSizes g = ReadShopGridSizes(root ? &*root : nullptr, "config/shop_screen.json", cfg, problems);
  engine::Rng rng(size);
  for (ShopTab tab : {ShopTab::Skins, ShopTab::Eggs}) {
    const int slots = g.SlotsOf(tab);
    if (slots < 0 || slots > std::max(ShopGridSizes::kMaxSlots, ShopCatalogueSize(cfg, tab))) __builtin_trap();
    const std::vector<int> candidates = ShopCandidates(cfg, tab, slots);
    const ShopDrawPlan plan = PlanShopDraw(candidates, rng);
    if (candidates.empty() != (plan.winner < 0)) __builtin_trap();
    if (plan.winner >= 0 &&
        (std::find(candidates.begin(), candidates.end(), plan.winner) == candidates.end() ||
         plan.winner >= ShopFirstId(tab) + slots))
      __builtin_trap();
  }
  fuzz::keep(problems.size(), g.MostSlots());
  return 0;
}
