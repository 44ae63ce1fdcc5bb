#pragma once
// The battle's six views, one live at a time: the overview, a close view for each
// side's attack, the ranged-attack view, the end view and the badge view. Shake
// rattles the three attack views and buzzes the phone once.
#include <array>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"

namespace engine {
class VirtualCamera;
}

namespace petloom {

class PokemonCamera : public engine::Component {
 public:
  enum View { Gameplay, SkillPlayer, SkillEnemy, SkillSpecial, Endgame, Badge, ViewCount };
  struct Parts {
    std::array<engine::VirtualCamera*, ViewCount> cameras;  // in View order
  };
  void Init(const Parts& parts);

  void SetGameplayCamera() { Set(Gameplay); }
  void SetSkillPlayerCamera() { Set(SkillPlayer); }
  void SetSkillEnemyCamera() { Set(SkillEnemy); }
  void SetSkillSpecialCamera() { Set(SkillSpecial); }
  void SetEndgameCamera() { Set(Endgame); }
  void SetBadgeCamera() { Set(Badge); }
  void Shake(float frequency);

  View Current() const { return current_; }
  engine::VirtualCamera* Camera(View v) const { return cameras_[v].get(); }

 private:
  void Set(View v);
  std::array<engine::Ref<engine::VirtualCamera>, ViewCount> cameras_{};
  View current_ = Gameplay;
  engine::CallHandle settle_;
};

}  // namespace petloom
