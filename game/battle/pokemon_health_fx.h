#pragma once
// The damage number that jumps off a hit monster: "-" and the damage dealt, coloured
// by the hit's bonus, then back to the store after its jump.
#include <functional>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class CanvasGroup;
class RectNode;
class Text;
}  // namespace engine

namespace petloom {

class PokemonHealthFx : public engine::Component {
 public:
  struct Parts {
    engine::CanvasGroup& group;
    engine::Text& healthText;
    engine::RectNode& textNode;
    std::function<void(PokemonHealthFx&)> store;
  };
  explicit PokemonHealthFx(Parts parts) : parts_(std::move(parts)) {}

  engine::Color x1Color{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color x1_5Color{1.0f, 0.78f, 0.2f, 1.0f};
  engine::Color x2Color{1.0f, 0.3f, 0.25f, 1.0f};

  void Show(int vl, float damageBonus);
  const engine::Text& HealthText() const { return parts_.healthText; }
  void lateUpdate() override;

 private:
  Parts parts_;
};

}  // namespace petloom
