#pragma once
// The health display above a fighter: the remaining health as a plain number and a bar
// of remaining out of maximum. After every frame's updates it takes the main camera's
// rotation, so it always faces the screen. The text is rewritten in place, so a hit
// allocates nothing.
//
// Size: the panel's world scale is held at AUTO_MONSTER_UI_SCALE on every axis (its
// local scale = local × 0.035 / world, at its start step and again whenever the fighter
// it rides on is rescaled, e.g. from its card onto the board), so a big and a small
// fighter carry bars and numbers of one size on screen.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class Text;
class ProgressBar;
}  // namespace engine

namespace petloom {

class AutoMonsterUIWorldSpace : public engine::Component {
 public:
  // The display's world scale on each axis, whatever the scale of its fighter.
  static constexpr float AUTO_MONSTER_UI_SCALE = 0.035f;

  struct Parts {
    engine::Text* heath = nullptr;  // the health number (named as the design names it)
    engine::ProgressBar* healthBar = nullptr;
  };
  void Bind(const Parts& parts) { parts_ = parts; }

  void Init(bool isPlayer, int currentHealth, int maxHealth) {
    (void)isPlayer;
    UpdateHealth(currentHealth, maxHealth);
  }
  void UpdateHealth(int currentHealth, int maxHealth);

  int ShownHealth() const { return shown_; }
  float BarValue() const { return bar_; }

  void start() override;
  void lateUpdate() override;

 private:
  void HoldWorldScale();
  Parts parts_;
  engine::Camera* _mainCam = nullptr;
  int shown_ = 0;
  float bar_ = 0.0f;
};

}  // namespace petloom
