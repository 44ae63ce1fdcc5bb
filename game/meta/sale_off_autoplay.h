#pragma once
// The bot's answer to the sale offer (--autoplay): it has no money for a purchase, so
// once the popup has opened it looks for a moment and closes it; its start press waits
// while the popup is up. It draws nothing from any random stream.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class AutoplayBot;
class SaleOffPopup;

class SaleOffAutoplay : public engine::Component {
 public:
  static constexpr float kLookTime = 0.4f;  // real seconds after the popup has opened

  // Once, by the scene: the popup it closes and the bot whose start it holds.
  void Connect(SaleOffPopup& popup, AutoplayBot& bot);
  int Closed() const { return closed_; }

  void update() override;

 private:
  engine::Ref<SaleOffPopup> popup_;
  float wait_ = kLookTime;
  int closed_ = 0;
};

}  // namespace petloom
