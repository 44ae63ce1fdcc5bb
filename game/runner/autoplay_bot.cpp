#include "game/runner/autoplay_bot.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_node.h"
#include "game/runner/fixed_touch_field.h"
#include "game/runner/player_input.h"

namespace petloom {

void AutoplayBot::Release() {
  if (holding_) engine::Input::pointerUp(engine::Input::kMouseId, pointer_);
  holding_ = false;
  waited_ = 0.0f;
}

void AutoplayBot::onDisable() { Release(); }

void AutoplayBot::update() {
  FixedTouchField* field = touchField.get();
  const bool fieldUp = field && field->isActiveAndEnabled();
  if (!holding_) {
    PlayerInput* input = playerInput.get();
    if (!fieldUp || !input || !input->IsStartArmed()) {
      waited_ = 0.0f;
      return;
    }
    waited_ += engine::Time::unscaledDeltaTime();
    if (waited_ < pressDelay) return;
    auto* rect = field->gameObject().getComponent<engine::RectNode>();
    pointer_ = rect ? rect->screenCenter() : engine::vec2(270.0f, 300.0f);
    engine::Input::pointerDown(engine::Input::kMouseId, pointer_);
    holding_ = true;
    return;
  }
  if (!fieldUp) {
    Release();
    return;
  }
  const engine::GameObject* holder = steeredHolder.get();
  const float x = holder ? holder->transform().localPosition().x : 0.0f;
  const float step = std::clamp(-x * pixelsPerUnit, -maxPixelsPerFrame, maxPixelsPerFrame);
  if (step != 0.0f) {
    pointer_.x += step;
    engine::Input::pointerMove(engine::Input::kMouseId, pointer_);
  }
}

}  // namespace petloom
