/*
 * Writes health into the number and bar when told to, and in each late update corrects the local
 * scale and copies the camera's rotation, undoing what the parent fighter passed down.
 */
#include "game/arena/auto_monster_ui_world_space.h"

#include <charconv>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"

namespace petloom {

void AutoMonsterUIWorldSpace::UpdateHealth(int currentHealth, int maxHealth) {
  shown_ = currentHealth;
  // A maximum of 0 gives an empty bar instead of a division by zero.
  bar_ = maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0.0f;
  if (parts_.heath) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, currentHealth);
    parts_.heath->setText(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  }
  if (parts_.healthBar) parts_.healthBar->setValueImmediate(bar_);
}

void AutoMonsterUIWorldSpace::HoldWorldScale() {
  const engine::vec3 world = transform().lossyScale();
  const engine::vec3 local = transform().localScale();
  engine::vec3 next = local;
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    // An axis scaled to nearly zero is skipped, since the correction divides by it.
    if (std::fabs(world[i]) < 1e-6f || std::fabs(world[i] - AUTO_MONSTER_UI_SCALE) <= 1e-6f) continue;
    // Local 1 under a parent of scale 2 has world 2, so local becomes 0.0175 and world 0.035.
    next[i] = local[i] * AUTO_MONSTER_UI_SCALE / world[i];
    changed = true;
  }
  if (changed) transform().setLocalScale(next);
}

void AutoMonsterUIWorldSpace::start() {
  _mainCam = engine::Camera::main();
  HoldWorldScale();
}

void AutoMonsterUIWorldSpace::lateUpdate() {
  HoldWorldScale();
  if (!_mainCam) _mainCam = engine::Camera::main();
  if (_mainCam) transform().setRotation(_mainCam->transform().rotation());
}

}  // namespace petloom
