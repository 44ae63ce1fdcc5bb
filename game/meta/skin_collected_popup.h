#pragma once
// Offers an attach item the player collected on the road but does not own yet: its
// icon, an advert button that makes it owned (a durable write; it is not put on), and
// a close. The advert button is taken at the press, so fast taps show one advert; it
// comes back when no advert could be shown or the advert did not reward. After the
// reward the popup closes. `onClosed` runs once per opening, when it closes.
#include <functional>

#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class Button;
}

namespace petloom {

class AttachItemIcon;

class SkinCollectedPopup : public BasePopup {
 public:
  struct Links {
    AttachItemIcon* icon = nullptr;
    engine::Button* adsButton = nullptr;
    engine::Button* closeButton = nullptr;
  };
  void Connect(const Links& links);

  std::function<void()> onClosed;

  // Keeps the identifier, shows its icon and opens.
  void Show(int _id);
  void OnClick_Ads();
  void OnClick_Close();
  int Id() const { return id; }
  engine::Button* AdsButton() const { return adsButton_.get(); }
  engine::Button* CloseButton() const { return closeButton_.get(); }

  void onDestroy() override;

 private:
  void Grant();
  void Finish();
  engine::Ref<AttachItemIcon> icon_;
  engine::Ref<engine::Button> adsButton_, closeButton_;
  int id = -1;
  bool closed_ = true;
  bool advertPlaying_ = false;
  int adsHook_ = 0, closeHook_ = 0;
};

}  // namespace petloom
