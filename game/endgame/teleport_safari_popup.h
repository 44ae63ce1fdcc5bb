#pragma once
// The popup in front of the portal to the safari land. It offers one way to pay:
//   free:                 only the free button (the first trip, before the safari hint
//                         is done; using it marks the hint done, so it is free once);
//   money below 300:      only the advert button;
//   otherwise:            only the money button.
// Every press makes all its buttons non-interactable, so a second tap in the same
// press window, or during the advert, neither charges nor teleports twice.
//   Money: the balance is checked when it is taken, not when the popup opened; a
//     balance that fell below 300 meanwhile is not charged and the popup offers the
//     advert instead. The money is stored first, then the stored HUDEvent
//     (UpdateMoneySlowly, -1, zero vector) lets the counter catch up.
//   Advert: the teleport runs only when the rewarded advert is watched to the end.
//     The buttons come back when no advert is available, or once the advert has left
//     the screen without rewarding.
#include <functional>

#include "engine/scene/handle.h"
#include "game/core/game_events.h"
#include "game/meta/base_popup.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class TeleportSafariPopup : public BasePopup {
 public:
  using Action = std::function<void()>;
  static constexpr int TELEPORT_PRICE = 300;

  struct Links {
    engine::Button* teleportWithAds = nullptr;
    engine::Button* teleportWithMoney = nullptr;
    engine::Button* teleportFree = nullptr;
    engine::Button* closeButton = nullptr;
  };
  void Connect(const Links& links);

  void Init(Action onTeleport, bool isFree);
  void OnButtonClick_TeleWithAds();
  void OnButtonClick_TeleWithMoney();
  void OnButtonClick_TeleFree();
  void OnButtonClick_Close();
  engine::Button* CloseButton() const { return closeButton_.get(); }

  bool ShowsAds() const;
  bool ShowsMoney() const;
  bool ShowsFree() const;
  // No press is being handled: the shown button takes the next one.
  bool TakesPresses() const { return !pressed_; }
  bool WaitsForAdvert() const { return waitingAdvert_; }

  void update() override;
  void OnPreShow() override;
  void onDestroy() override;

 private:
  // Shows the one button the popup's state and the balance now call for.
  void ShowPaymentButton();
  void SetPressed(bool pressed);
  void RunTeleport();

  engine::Ref<engine::Button> teleportWithAds_, teleportWithMoney_, teleportFree_, closeButton_;
  int hooks_[4] = {0, 0, 0, 0};
  Action _onTeleport;
  bool isFree_ = false;
  bool pressed_ = false;
  bool waitingAdvert_ = false;
  // What a money teleport raises, fixed when the popup is created.
  HUDEvent _hudEvent{HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1};
};

}  // namespace petloom
