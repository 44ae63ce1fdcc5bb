/*
 * Holds the rules of a shop draw: which ids a tab offers, in what order the highlights fall, and
 * what a win costs. ShopCandidates lists the locked entries, PlanShopDraw picks a winner from such
 * a list without touching any save, and PayShopWin checks the win again before it unlocks and
 * charges. The functions keep no state of their own; unlocks and coins live in the config objects
 * and the preference store.
 */
#include "game/meta/shop_draw.h"

#include <algorithm>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"

namespace petloom {

int ShopPrice(ShopTab tab) { return tab == ShopTab::Skins ? kShopSkinPrice : kShopEggPrice; }

int ShopFirstId(ShopTab tab) { return tab == ShopTab::Skins ? 0 : kShopFirstEggPet; }

int ShopCatalogueSize(const GameConfigsSO& cfg, ShopTab tab) {
  const int all = static_cast<int>(tab == ShopTab::Skins ? cfg.skinDatas.size() : cfg.petDatas.size());
  return std::max(0, all - ShopFirstId(tab));
}

bool ShopEntryUnlocked(const GameConfigsSO& cfg, ShopTab tab, int id) {
  if (id < 0) return false;
  if (tab == ShopTab::Skins) {
    if (id >= static_cast<int>(cfg.skinDatas.size()) || !cfg.skinDatas[static_cast<size_t>(id)]) return false;
    return cfg.skinDatas[static_cast<size_t>(id)]->skinData.IsUnlocked();
  }
  const PetSO* pet = cfg.Pet(id);
  return pet && pet->IsPetUnlock();
}

std::vector<int> ShopCandidates(const GameConfigsSO& cfg, ShopTab tab, int slots) {
  std::vector<int> out;
  const int first = ShopFirstId(tab);
  // With 10 pets, a first egg id of 3 and 6 slots, the catalogue has 7 entries and ids 3 to 8 are
  // looked at.
  const int shown = std::min(std::max(slots, 0), ShopCatalogueSize(cfg, tab));
  for (int id = first; id < first + shown; ++id) {
    const bool exists = tab == ShopTab::Skins ? cfg.skinDatas[static_cast<size_t>(id)] != nullptr : cfg.Pet(id) != nullptr;
    if (exists && !ShopEntryUnlocked(cfg, tab, id)) out.push_back(id);
  }
  return out;
}

ShopDrawPlan PlanShopDraw(std::vector<int> candidates, engine::Rng& rng) {
  ShopDrawPlan plan;
  plan.highlights.reserve(candidates.size());
  while (candidates.size() > 1) {
    // For {3, 5, 8}, rolls of 1 and 0 highlight 5, then 3, and leave 8 as the winner; n candidates
    // take n - 1 rolls.
    const auto at = static_cast<size_t>(rng.below(static_cast<std::uint32_t>(candidates.size())));
    plan.highlights.push_back(candidates[at]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
  }
  if (!candidates.empty()) plan.winner = candidates.front();
  return plan;
}

ShopPayResult PayShopWin(GameConfigsSO& cfg, ShopTab tab, int id, int price) {
  // A negative price would otherwise add coins in the last step.
  price = std::max(price, 0);
  if (!Wallet::CanAfford(price)) return ShopPayResult::NotEnoughMoney;
  const bool exists = tab == ShopTab::Skins ? id >= 0 && id < static_cast<int>(cfg.skinDatas.size()) &&
                                                  cfg.skinDatas[static_cast<size_t>(id)]
                                            : id >= ShopFirstId(tab) && cfg.Pet(id) != nullptr;
  // A repeated win stops here, so an entry already unlocked is not paid for twice.
  if (!exists || ShopEntryUnlocked(cfg, tab, id)) return ShopPayResult::NotLocked;
  if (tab == ShopTab::Skins) {
    // The same store holds the flag and the money: a store that cannot write keeps
    // both for the session, so they never disagree.
    const SkinData& skin = cfg.skinDatas[static_cast<size_t>(id)]->skinData;
    PreferencesManager::SetIntDurable(PreferencesManager::KeyWithId(SkinData::SKIN_UNLOCKED, skin.id), 1);
  } else {
    PetSO* pet = cfg.Pet(id);
    pet->SetIsPetUnlock(true);
    if (!pet->SaveData()) {
      // The flag is undone so the egg does not look unlocked for the rest of the session.
      pet->SetIsPetUnlock(false);
      engine::Log::warnf("shop: the save file of pet {} cannot be written; the egg stays locked and nothing is paid",
                         id);
      return ShopPayResult::NotSaved;
    }
  }
  // The charge is the last step, so none of the refusals above can cost coins.
  if (price > 0)
    PreferencesManager::SetIntDurable(PreferencesManager::COIN_KEY_PREF, Wallet::SaturatingAdd(Wallet::Coin(), -price));
  return ShopPayResult::Paid;
}

}  // namespace petloom
