/*
 * Writes plain numbers into linked text and bar widgets; a missing widget is skipped and the
 * others still update.
 */
#include "game/meta/info_panel.h"

#include <algorithm>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"

namespace petloom {

void InfoPanel::Connect(const Parts& parts) {
  healthText_.reset(parts.healthText);
  atkText_.reset(parts.atkText);
}

void InfoPanel::Init(int _health, int _atk) {
  if (engine::Text* t = healthText_.get()) t->setText(std::to_string(_health) + " <sprite=0>");
  if (engine::Text* t = atkText_.get()) t->setText(std::to_string(_atk) + " <sprite=0>");
}

void InfoPanel::Show(bool _on) {
  const auto& kids = gameObject().children();
  // Only the first child is switched, so the panel object itself keeps its state; without children
  // nothing happens.
  if (!kids.empty()) kids.front()->setActive(_on);
}

void PlayerBoostedDisplay::Connect(const Parts& parts) {
  fruitNumber_.reset(parts.fruitNumber);
  boosterBar_.reset(parts.boosterBar);
}

void PlayerBoostedDisplay::UpdateBoosterBar(float currentBoost, float threshHoldBoost, int fruitNumber) {
  // The threshold is tested before the division; 3 of 4 gives 0.75 and 5 of 4 is held at 1.
  if (engine::ProgressBar* bar = boosterBar_.get())
    bar->setValue(threshHoldBoost > 0.0f ? std::clamp(currentBoost / threshHoldBoost, 0.0f, 1.0f) : 0.0f);
  if (engine::Text* t = fruitNumber_.get()) t->setText(std::to_string(fruitNumber));
}

}  // namespace petloom
