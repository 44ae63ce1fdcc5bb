#pragma once
// The bot's first-pet choice (--autoplay): while the choice shows, the run's start
// waits; the bot presses the first starter's card (the free one), then confirm, one
// press every kLookTime seconds of real time, through the pointer like a finger.
#include <array>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
}

namespace petloom {

class AutoplayBot;
class FirstMonsterPopup;

class FirstMonsterAutoplay : public engine::Component {
 public:
  static constexpr float kLookTime = 0.5f;

  // Once, by the popup's builder: the popup, its first card and confirm, and the bot
  // whose start waits while the popup shows.
  void Connect(FirstMonsterPopup& popup, engine::Button& firstCard, engine::Button& confirm, AutoplayBot& bot);

  void update() override;

 private:
  bool Press(engine::Button& button);
  engine::Ref<FirstMonsterPopup> popup_;
  engine::Ref<engine::Button> card_, confirm_;
  float wait_ = 0.0f;
  bool pointerDown_ = false;
};

}  // namespace petloom
