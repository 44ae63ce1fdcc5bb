#include "game/endgame/reward_grants.h"

#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"

namespace petloom {

int GrantAfterReward(RewardGrant grant, std::int64_t value) {
  switch (grant) {
    case RewardGrant::Coin: {
      const int balance = Wallet::SaturatingAdd(Wallet::Coin(), value);
      PreferencesManager::SetIntDurable(PreferencesManager::COIN_KEY_PREF, balance);
      return balance;
    }
    case RewardGrant::AttachItem: {
      const int id = Wallet::Saturate(value);
      PreferencesManager::SetSkinUnlock(id, false);  // a durable write
      PreferencesManager::SetCurrentAttachSkin(id);
      return 0;
    }
  }
  return 0;
}

}  // namespace petloom
