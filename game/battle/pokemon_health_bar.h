#pragma once
// The bar over a battle monster: "health / maximum" and a bar that slides to the new
// value on each hit. It faces the camera.
#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
class ProgressBar;
class Text;
}  // namespace engine

namespace petloom {

class PokemonHealthBar : public engine::Component {
 public:
  struct Parts {
    engine::Text& healthText;
    engine::ProgressBar& progressBar;
    engine::CanvasGroup& group;
  };
  explicit PokemonHealthBar(Parts parts) : parts_(parts) {}

  // Full bar without animation, "{max} / {max}", shown.
  void OnLoad(int maxHealth);
  void SetHealthValue(int healthValue, int maxHealth);
  void HideCanvas();
  void ShowCanvas();
  const engine::Text& HealthText() const { return parts_.healthText; }
  float Shown() const;
  void lateUpdate() override;

 private:
  void SetText(int value, int maxHealth);
  Parts parts_;
};

}  // namespace petloom
