#pragma once
// Connects a battle monster's animations to the battle: sets the attack triggers and
// receives the animation events every attack animation calls (the hit, the ranged
// shot, the end of the attack).
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Animator;
}

namespace petloom {

class PokemonController;

class PokemonAnimatorController : public engine::Component {
 public:
  explicit PokemonAnimatorController(engine::Animator& animator);

  void OnInit(PokemonController& pokemonController);
  void SetNormalAttack();
  void SetRangeAttack();
  // Activates its own object (run whenever the monster is activated).
  void OnReset();
  void SetDie();

  void OnNormalAttackEvent();
  void OnRangeAttackEvent();
  void OnDoneAttack();

  void onDestroy() override;
  engine::Animator* Animator() const { return animator_.get(); }

 private:
  void OnAnimationEvent(std::string_view fn);
  engine::Ref<engine::Animator> animator_;
  engine::Ref<PokemonController> controller_;
  int handler_ = 0;
};

}  // namespace petloom
