#pragma once
// The panel after the finish: a title that drops in, the claim buttons (shown 3 s
// later), a multiplier wheel whose pointer swings back and forth, and the offer of
// the worn attach item while it is still locked.
//   Wheel: the pointer's angle is the direction of its up vector (degrees, atan2 of
//   y and x); entries are ordered by decreasing angle, entry i covering
//   [upperAngle_i, lowerAngle_i]. Swinging toward smaller angles (direction +1) the
//   current entry steps on once the angle is at or below its upperAngle, turning
//   back at the last entry; swinging back (-1) it steps back once the angle is at or
//   above its lowerAngle, turning again at entry 0. Each step updates the claim's
//   label (the caption "claim_times", "Claim x<value>") and "+<value x 100>" and
//   fires onWheelChangeValue.
//   An empty wheel reads x1 (warned once) and its claim button makes the plain claim.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "engine/time/scheduler.h"
#include "engine/ui/signal.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PlayerController;

struct WheelInfo {
  int wheelValue = 1;
  float lowerAngle = 0.0f;  // the band's boundary at the larger angle
  float upperAngle = 0.0f;  // the band's boundary at the smaller angle
};

class CompletePanel : public engine::Component {
 public:
  struct Links {
    engine::GameObject* title = nullptr;
    engine::GameObject* claim = nullptr;  // the group of claim buttons
    engine::Image* iconItem = nullptr;
    engine::GameObject* itemObj = nullptr;  // the attach-item offer
    engine::Button* getItemButton = nullptr;
    engine::Button* closeGiftButton = nullptr;
    engine::Text* textClaim = nullptr;
    engine::Text* moneyText = nullptr;
    engine::GameObject* wheelPointerTransform = nullptr;
    std::vector<WheelInfo> wheelInfos;
    // The pointer's swing: its angle runs between these (degrees) and back, one way
    // in swingTime seconds of real time.
    float swingFromAngle = 150.0f;
    float swingToAngle = 30.0f;
    float swingTime = 0.9f;
    PlayerController* runner = nullptr;  // whose worn attach item is offered
  };
  void Connect(Links links);

  engine::Signal<int> onWheelChangeValue;

  // Runs each time the panel is shown (enable).
  void Show();
  void OnUpdateWheel();
  int CurrentWheelMulValue() const;
  int WheelIndex() const { return _index; }
  int Direction() const { return direction_; }
  int ItemId() const { return item_id; }
  // The next Show does not offer attach item `id` again: the collected-item popup just
  // offered it in this visit (a player who closed that offer is not asked twice).
  void SkipItemOffer(int id) { skipItem_ = id; }
  const std::vector<WheelInfo>& Wheel() const { return wheelInfos_; }
  // Sets the pointer's angle at once (tests, the swing).
  void SetPointerAngle(float degrees);
  float PointerAngle() const;

  void OnClick_GetItem();
  void OnClick_CloseGift();
  // After the rewarded advert: the item owned, worn and the offer hidden.
  void GrantItem();

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;

 private:
  void ShowStep();
  engine::Ref<engine::GameObject> title_, claim_, itemObj_, pointer_;
  engine::Ref<engine::Image> iconItem_;
  engine::Ref<engine::Button> getItemButton_, closeGiftButton_;
  engine::Ref<engine::Text> textClaim_, moneyText_;
  engine::Ref<PlayerController> runner_;
  std::vector<WheelInfo> wheelInfos_;
  float swingFrom_ = 150.0f, swingTo_ = 30.0f, swingTime_ = 0.9f, swingClock_ = 0.0f;
  int _index = 0;
  int direction_ = 1;
  int item_id = -1;
  int skipItem_ = -1;
  bool warnedEmpty_ = false;
  engine::Tween titleTween_, offerTween_;
  engine::CallHandle showClaim_;
  int getHook_ = 0, _closeHook = 0;
};

}  // namespace petloom
