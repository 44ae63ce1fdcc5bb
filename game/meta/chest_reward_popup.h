#pragma once
// The chest popup after a level's endgame, shown while the stored keys reach the
// number of key slots K. Each key opens one chest; while the player's own keys last
// every chest gives money. When they run out the unopened chests are revealed once,
// the best reward (a locked reward pet, else a locked attach item, else none) hidden
// in one of them but never in the last of the row while two or more remain; then
// three more keys cost a rewarded advert, any number of times, until every chest is
// open. No thanks (or close, once all are open) hands over to the complete panel
// through `rewardNextAction`.
//   Keys: `_currentKey` = stored keys - 1, clamped to -1..K - 1; a damaged negative
//   store reads as 0 keys (warned once by the store). Keys beyond K stay stored.
//   Each opened chest takes one stored key at once; its money is a durable grant,
//   written before the counter is told (HUDEvent UpdateMoneySlowly). The best pet
//   is unlocked and saved with its notice dot; the best item owned and collected.
//   The advert's three keys are a durable write. The advert button is taken at the
//   press, so fast taps show one advert; it comes back when no advert could be shown
//   or the advert did not reward.
//   A best reward naming a pet or item that does not exist is warned and the chests
//   give money instead.
#include <functional>
#include <vector>

#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"
#include "game/meta/box_item.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace petloom {

class AttachItemIcon;
class KeySlotIcon;
class NestPetPortrait;

class ChestRewardPopup : public BasePopup {
 public:
  struct Links {
    engine::Button* buyKeyButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* noTksButton = nullptr;
    engine::GameObject* bestRewardHolder = nullptr;
    engine::Image* bestRewardImage = nullptr;  // the best pet's picture
    NestPetPortrait* bestRewardPortrait = nullptr;
    AttachItemIcon* bestRewardItem = nullptr;  // the best attach item's icon
    std::vector<BoxItem*> items;
    engine::GameObject* keyHolder = nullptr;
    std::vector<KeySlotIcon*> keys;
  };
  void Connect(const Links& links);

  // Runs when the visit is over (no thanks or close); the endgame HUD sets it.
  std::function<void()> onDone;

  int KeySlots() const { return static_cast<int>(keys_.size()); }
  bool CanShowPopup() const;
  void OnPreShow() override;
  void Init();
  void OpenChest(int boxIndex);
  void OnClick_Buy3Key();
  void OnClick_NoThanks();
  bool CanOpenMoreChest() const;
  bool HasKeyLeft() const { return _currentKey >= 0; }
  std::vector<int> UnopenChestIndexList() const;
  void SetupOpenChest();
  void InitPreviewUnopenChest();
  void SetLockedAllUnopenChest();

  // Read access for the screen's users (the bot, tests).
  int CurrentKey() const { return _currentKey; }
  int BestRewardBoxIndex() const { return _bestRewardBoxIndex; }
  RewardType BestRewardType() const { return _bestRewardType; }
  int BestRewardPrizeIndex() const { return _bestRewardPrizeIndex; }
  bool HasInitPreview() const { return _hasInitPreview; }
  const std::vector<engine::Ref<BoxItem>>& Items() const { return items_; }
  BoxItem* Item(int i) const;
  bool KeyLit(int i) const;
  engine::Button* BuyKeyButton() const { return buyKeyButton_.get(); }
  engine::Button* CloseButton() const { return closeButton_.get(); }
  engine::Button* NoThanksButton() const { return noTksButton_.get(); }
  bool Shown(const engine::Button* b) const;
  bool KeyRowShown() const;
  bool BestRewardShown() const;

  void onDestroy() override;

 private:
  void ChooseBestReward();
  void AfterOpening();
  void ShowButton(engine::Button* b, bool on);
  void GrantThreeKeys();
  static int ClampKey(int keys, int slots);

  engine::Ref<engine::Button> buyKeyButton_, closeButton_, noTksButton_;
  engine::Ref<engine::GameObject> bestRewardHolder_, keyHolder_;
  engine::Ref<engine::Image> bestRewardImage_;
  engine::Ref<NestPetPortrait> portrait_;
  engine::Ref<AttachItemIcon> bestItem_;
  std::vector<engine::Ref<BoxItem>> items_;
  std::vector<engine::Ref<KeySlotIcon>> keys_;
  int _bestRewardBoxIndex = -1;
  RewardType _bestRewardType = RewardType::Money;
  int _bestRewardPrizeIndex = -1;
  int _currentKey = -1;
  bool _hasInitPreview = false;
  bool advertPlaying_ = false;  // the three-keys advert is on screen
  bool done_ = false;
  std::vector<int> hooks_;
};

}  // namespace petloom
