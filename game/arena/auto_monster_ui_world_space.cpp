#include "game/arena/auto_monster_ui_world_space.h"

#include <charconv>

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"

namespace petloom {

void AutoMonsterUIWorldSpace::UpdateHealth(int currentHealth, int maxHealth) {
  shown_ = currentHealth;
  bar_ = maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0.0f;
  if (parts_.heath) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, currentHealth);
    parts_.heath->setText(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  }
  if (parts_.healthBar) parts_.healthBar->setValueImmediate(bar_);
}

void AutoMonsterUIWorldSpace::start() { _mainCam = engine::Camera::main(); }

void AutoMonsterUIWorldSpace::lateUpdate() {
  if (!_mainCam) _mainCam = engine::Camera::main();
  if (_mainCam) transform().setRotation(_mainCam->transform().rotation());
}

}  // namespace petloom
