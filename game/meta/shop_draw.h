#pragma once
// What the shop's draw decides, apart from how it looks. A purchase is settled before
// anything animates: the candidates are worked out first (a tab without any has no buy
// buttons), the winner is picked, and the winner's unlock and the payment are written
// together, durably, in PayShopWin. The screen's draw then only plays that result back,
// so leaving the screen or a kill during the draw cannot lose a paid unlock.
//   Skin tab: ids 0 .. slots-1 that the skin catalogue has (the skin at that index).
//   Eggs tab: pet ids 4 .. 4+slots-1 that the pet catalogue has; pets 0..3 are not
//   sold here (0..2 are the starters every player owns).
#include <vector>

namespace engine {
class Rng;
}

namespace petloom {

class GameConfigsSO;

enum class ShopTab { Skins, Eggs };

inline constexpr int kShopSkinPrice = 1000;
inline constexpr int kShopEggPrice = 2000;
// The eggs tab's slot 0 shows this pet; the pets before it are never sold.
inline constexpr int kShopFirstEggPet = 4;

int ShopPrice(ShopTab tab);
// The id slot 0 shows on the tab.
int ShopFirstId(ShopTab tab);
// Entries the catalogue has on the tab (ids from ShopFirstId on).
int ShopCatalogueSize(const GameConfigsSO& cfg, ShopTab tab);
// The entry `id` exists on the tab and is owned.
bool ShopEntryUnlocked(const GameConfigsSO& cfg, ShopTab tab, int id);
// The locked entries a grid of `slots` shows on the tab, in slot order.
std::vector<int> ShopCandidates(const GameConfigsSO& cfg, ShopTab tab, int slots);

struct ShopDrawPlan {
  std::vector<int> highlights;  // the ids lit one after another, 0.15 s apart
  int winner = -1;              // the last one left; -1 when there was no candidate
};
// While more than one candidate is left, one is picked uniformly with `rng`, lit and
// dropped; the one left at the end wins.
ShopDrawPlan PlanShopDraw(std::vector<int> candidates, engine::Rng& rng);

enum class ShopPayResult { Paid, NotEnoughMoney, NotLocked, NotSaved };
// Unlocks `id` on the tab and takes `price` (0 for an advert's draw). The unlock is
// written first and durably, then the money, durably too: a kill between the two
// leaves the unlock without the charge, never the charge without the unlock. A pet
// whose save file cannot be written stays locked and nothing is taken (NotSaved).
// Nothing changes unless it returns Paid.
ShopPayResult PayShopWin(GameConfigsSO& cfg, ShopTab tab, int id, int price);

}  // namespace petloom
