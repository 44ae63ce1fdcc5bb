#pragma once
// One chest of the chest popup. Its face is what it holds: money (the coin and
// "+ <amount>"), a pet (its picture and the new-pet caption) or an attach item (its
// icon and the new-item caption). The face is hidden while the chest is locked, shown
// faintly over the closed chest as a preview, and shown fully once the chest is open.
//   Money (GetRandGold): r drawn uniformly from 1..100 on the gameplay stream;
//   1-49 -> 20, 50-69 -> 40, 70-79 -> 60, 80-89 -> 80, 90-96 -> 100, 97-100 -> 150.
//   Each InitRewardMoney rolls anew; a pet or item face keeps the money it had.
//   TryOpenChest shakes the closed chest (0.2 s). OpenChest marks it opened at once
//   and plays the same shake, then the open chest; 0.25 s later (scaled time) the
//   burst, the full face, then `doneOpen`.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class AttachItemIcon;
class ChestLook;
class LocalizationData;
class PetSO;

enum class RewardType { Pet = 0, Skin = 1, Money = 2 };

// The chest money for a roll r in 1..100 (r outside reads as the nearest end).
int ChestMoneyForRoll(int r);

class BoxItem : public engine::Component {
 public:
  struct Links {
    engine::GameObject* rewardGO = nullptr;   // the face
    engine::CanvasGroup* prizeGroup = nullptr;
    ChestLook* chestImage = nullptr;          // the chest, with its closed and open looks
    engine::Image* iconImage = nullptr;       // the pet's picture
    engine::GameObject* money = nullptr;      // the coin
    AttachItemIcon* itemIcon = nullptr;       // the attach item's icon
    engine::Text* rewardText = nullptr;
    engine::GameObject* openParticles = nullptr;  // a burst behind the face
    engine::Button* button = nullptr;             // the chest's own press
  };
  void Connect(const Links& links);

  int CurrentRewardMoney() const { return _rewardGoldAmmount; }
  bool CanOpen() const { return !_opened; }
  // What the face shows now.
  RewardType FaceType() const { return face_; }
  bool FaceShown() const;
  float FaceOpacity() const;
  bool ChestOpenLook() const;
  bool ChestShown() const;
  bool Opening() const { return opening_; }
  engine::Button* Button() const { return button_.get(); }

  void InitRewardMoney(bool isPreviewPrize);
  // `picture`: the image whose picture the pet face copies (the popup's one portrait).
  void InitRewardPet(const PetSO& pet, const engine::Image* picture, bool isPreviewPrize);
  void InitRewardSkin(int iconItem, bool isPreviewPrize);
  void SetPreviewPrize();
  void SetLockedPrize();
  void SetUnlockPrize();
  void TryOpenChest();
  void OpenChest(std::function<void()> doneOpen);

  void onDisable() override;
  void onDestroy() override;

 private:
  void TryOpen();
  void DoOpen(std::function<void()> doneOpen);
  int GetRandGold() const;
  void ShowFace(RewardType type);
  void Shake();

  engine::Ref<engine::GameObject> rewardGO_, money_, particles_;
  engine::Ref<engine::CanvasGroup> prizeGroup_;
  engine::Ref<ChestLook> chest_;
  engine::Ref<engine::Image> icon_;
  engine::Ref<AttachItemIcon> itemIcon_;
  engine::Ref<engine::Text> rewardText_;
  engine::Ref<engine::Button> button_;
  std::shared_ptr<const LocalizationData> newPet_, newSkin_;
  int _rewardGoldAmmount = 0;
  bool _opened = false;
  bool opening_ = false;
  RewardType face_ = RewardType::Money;
  engine::Tween shake_, burst_, burstFade_;
  engine::CallHandle reveal_;
};

}  // namespace petloom
