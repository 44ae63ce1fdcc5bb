#pragma once
// The character's look for the stored current skin (checked: a bad stored value
// dresses skin 0), made of the runner's own primitives (runner_skin_look.h).
// Re-applied at its enable step and whenever the skin-changed hook fires while enabled.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class PlayerController;

class PlayerSkins : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerMesh;  // root of the character's figure
  engine::Ref<PlayerController> player;        // re-checks its head decoration after a change

  void ChangeMaterials();
  int AppliedSkin() const { return applied_; }

  void onEnable() override;
  void onDisable() override;

 private:
  int hook_ = 0;
  int applied_ = -1;
};

}  // namespace petloom
