#pragma once
// The bot's answer to a popup it does not take up (--autoplay): the rate popup (it
// presses Later, so the popup comes back at the next trigger level) and the sale offer
// (it has no money for a purchase, so it closes it). Once the popup has opened and
// stopped moving it looks for a moment and presses the given way out; its start press
// waits while the popup is up. It draws nothing from any random stream.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class AutoplayBot;
class BasePopup;

class PopupDismissAutoplay : public engine::Component {
 public:
  static constexpr float kLookTime = 0.4f;  // real seconds after the popup has opened

  // Once, by the scene: the popup, its way out (Later, close) and the bot whose start
  // it holds.
  void Connect(BasePopup& popup, std::function<void()> dismiss, AutoplayBot& bot);
  int Dismissed() const { return dismissed_; }

  void update() override;

 private:
  engine::Ref<BasePopup> popup_;
  std::function<void()> dismiss_;
  float wait_ = kLookTime;
  int dismissed_ = 0;
};

}  // namespace petloom
