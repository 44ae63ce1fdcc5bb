/*
 * Shows one damage number per call: sets text and colour, restarts the jump from the centre, and
 * hands the object to its store when the jump completes.
 */
#include "game/battle/pokemon_health_fx.h"

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"

namespace petloom {

void PokemonHealthFx::Show(int vl, float damageBonus) {
  char buf[24];
  auto end = fmt::format_to_n(buf, sizeof buf, "-{}", vl).out;
  parts_.healthText.setText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
  // Exact comparison works because 1 and 1.5 have exact float values. Any other bonus, such as 2
  // or 3, takes x2Color.
  parts_.healthText.color = damageBonus == 1.0f ? x1Color : damageBonus == 1.5f ? x1_5Color : x2Color;
  parts_.group.alpha = 1.0f;
  engine::RectNode* node = &parts_.textNode;
  node->anchoredPosition = engine::vec2(0.0f);
  // Ends a jump still running on this node, so two tweens do not both write its position.
  engine::tw::killTarget(node);
  engine::tw::jump([node] { return node->anchoredPosition; }, [node](engine::vec2 v) { node->anchoredPosition = v; },
                   engine::vec2(0.0f, 150.0f), 1.0f, 1, 1.0f)
      .target(*this)
      .key(node)
      .onComplete([this] {
        // The callback is optional, and calling an empty std::function would throw.
        if (parts_.store) parts_.store(*this);
        gameObject().setActive(false);
      });
}

void PokemonHealthFx::lateUpdate() {
  // Faces the camera: looks along the camera's forward with the camera's up.
  if (const engine::Camera* cam = engine::Camera::main()) transform().setRotation(cam->transform().rotation());
}

}  // namespace petloom
