/*
 * Presses a button through the input system, one half per call, with the caller's flag telling
 * which half is next.
 */
#include "game/core/bot_press.h"

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"

namespace petloom {

bool PressOverTwoFrames(engine::Button& button, bool& down) {
  auto* rect = button.gameObject().getComponent<engine::RectNode>();
  // Read anew on each call, so the release follows a button that moved in between.
  const engine::vec2 px = rect ? rect->screenCenter() : engine::vec2(0.0f);
  if (!down) {
    engine::Input::pointerDown(engine::Input::kMouseId, px);
    down = true;
    return false;
  }
  engine::Input::pointerUp(engine::Input::kMouseId, px);
  down = false;
  return true;
}

}  // namespace petloom
