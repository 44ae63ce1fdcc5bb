#pragma once
// A nest pet's model: one form per level, shown one at a time. For nest pets form 0
// is the egg (EggController) and forms 1.. are the hatched figures (PetController).
// Each form reacts to feeding (DoEat), gets ready for a step (DoReadyUpgradeAnimation),
// completes it (DoUpgradeAnimationComplete) and shows its health and power glows.
// The tweens a form runs are killed with it. A form's effects are its own particle
// bursts, sized when the model is built, so eating and celebrating allocate nothing:
// an eat burst at its mouth, a ready burst while it gets ready, a completion burst,
// and a slow loop of sparks inside each glow.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class ParticleEffect;
class World;
}  // namespace engine

namespace petloom {

class PetSO;

class BasePetController : public engine::Component {
 public:
  struct Links {
    engine::GameObject* model = nullptr;         // the figure that shakes and scales
    engine::GameObject* eatTransform = nullptr;  // where eaten items fly to
    engine::GameObject* healthGlow = nullptr;    // none on the egg
    engine::GameObject* powerGlow = nullptr;
    engine::ParticleEffect* eatEffect = nullptr;       // restarted on each eat
    engine::ParticleEffect* readyEffect = nullptr;     // restarted when getting ready for a step
    engine::ParticleEffect* completeEffect = nullptr;  // restarted when a step completes
  };
  void Connect(const Links& links);

  virtual void DoUpgradeAnimationComplete() = 0;
  virtual void DoReadyUpgradeAnimation() = 0;
  virtual void DoEat() = 0;
  virtual void SetHealth(bool hasArmor) = 0;
  virtual void SetPower(bool hasPower) = 0;

  engine::GameObject* EatTransform() const;
  engine::GameObject* Model() const { return model_.get(); }
  int Eats() const { return eats_; }
  engine::ParticleEffect* EatEffect() const { return eatEffect_.get(); }
  engine::ParticleEffect* ReadyEffect() const { return readyEffect_.get(); }
  engine::ParticleEffect* CompleteEffect() const { return completeEffect_.get(); }

  void onDestroy() override { tween_.kill(); }

 protected:
  engine::Ref<engine::GameObject> model_;
  engine::Ref<engine::GameObject> eatTransform_;
  engine::Ref<engine::GameObject> healthGlow_;
  engine::Ref<engine::GameObject> powerGlow_;
  engine::Ref<engine::ParticleEffect> eatEffect_, readyEffect_, completeEffect_;
  void Restart(const engine::Ref<engine::ParticleEffect>& fx);
  engine::Tween tween_;
  int eats_ = 0;
};

class PetController : public BasePetController {
 public:
  float upgradeTime = 1.0f;
  void DoUpgradeAnimationComplete() override;
  void DoReadyUpgradeAnimation() override;
  void DoEat() override;
  void SetHealth(bool hasArmor) override;
  void SetPower(bool hasPower) override;
};

class EggController : public BasePetController {
 public:
  float readyUpgradeTime = 1.0f;
  void DoUpgradeAnimationComplete() override {}
  void DoReadyUpgradeAnimation() override;
  void DoEat() override;
  void SetHealth(bool) override {}
  void SetPower(bool) override {}
};

class PetEvolutionController : public engine::Component {
 public:
  std::vector<BasePetController*> petControllers;  // one per level; entry 0 the egg for nest pets
  int Forms() const { return static_cast<int>(petControllers.size()); }
  BasePetController* Form(int index) const;
};

// Builds the model of a nest pet under `parent`: the egg, then one hatched form per
// level the pet can reach (at least one), all hidden.
PetEvolutionController& BuildPetEvolution(engine::World& w, engine::GameObject& parent, const PetSO& pet);

}  // namespace petloom
