/*
 * Shows a monster's health as text and as a fraction of a bar, hides itself through its alpha, and
 * copies the main camera's rotation each frame.
 */
#include "game/battle/pokemon_health_bar.h"

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"

namespace petloom {

void PokemonHealthBar::SetText(int value, int maxHealth) {
  char buf[40];
  // The output has no terminating zero, so the view is given its exact length.
  auto end = fmt::format_to_n(buf, sizeof buf, "{} / {}", value, maxHealth).out;
  parts_.healthText.setText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

void PokemonHealthBar::OnLoad(int maxHealth) {
  // Filled before animation is switched on, so only later hits slide.
  parts_.progressBar.setValueImmediate(1.0f);
  parts_.progressBar.animated = true;
  SetText(maxHealth, maxHealth);
  ShowCanvas();
}

void PokemonHealthBar::SetHealthValue(int healthValue, int maxHealth) {
  SetText(healthValue, maxHealth);
  // Divides as floats, so 30 of 120 gives 0.25 instead of 0; a maximum of 0 gives an empty bar.
  parts_.progressBar.setValue(maxHealth > 0 ? static_cast<float>(healthValue) / static_cast<float>(maxHealth) : 0.0f);
}

void PokemonHealthBar::HideCanvas() { parts_.group.alpha = 0.0f; }
void PokemonHealthBar::ShowCanvas() { parts_.group.alpha = 1.0f; }
float PokemonHealthBar::Shown() const { return parts_.group.alpha; }

void PokemonHealthBar::lateUpdate() {
  if (const engine::Camera* cam = engine::Camera::main()) transform().setRotation(cam->transform().rotation());
}

}  // namespace petloom
