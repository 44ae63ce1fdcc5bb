/*
 * Turns a grant kind and its value into the matching store write; only the coin grant has a
 * balance to return.
 */
#include "game/endgame/reward_grants.h"

#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"

namespace petloom {

int GrantAfterReward(RewardGrant grant, std::int64_t value) {
  switch (grant) {
    case RewardGrant::Coin:
      return Wallet::AddCoinGranted(value);
    case RewardGrant::AttachItem: {
      // The 64-bit value is narrowed to an int id here; ownership is written before the item is
      // worn.
      const int id = Wallet::Saturate(value);
      PreferencesManager::SetSkinUnlock(id, false);  // a durable write
      PreferencesManager::SetCurrentAttachSkin(id);
      return 0;
    }
    case RewardGrant::CharacterSkin:
      PreferencesManager::SetIntDurable(PreferencesManager::CURRENT_SKIN_PREF, Wallet::Saturate(value));
      return 0;
  }
  return 0;
}

}  // namespace petloom
