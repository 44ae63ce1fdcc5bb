/*
 * Forwards to the shared interface builder, so users of this header need not include that
 * builder's own header.
 */
#include "game/battle/battle_world_label.h"

#include "game/scenes/ui_build.h"

namespace petloom {

engine::GameObject& BattleWorldPanel(engine::World& w, engine::GameObject& parent, const char* name,
                                     engine::vec2 size, float unitScale, int sortingOrder) {
  return ui::worldPanel(w, parent, name, size, unitScale, sortingOrder);
}

}  // namespace petloom
