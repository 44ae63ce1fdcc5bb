#pragma once
// A monster on the battle field: falls in onto its stand point, walks up to hit its
// target or fires its ranged skill at it, takes hits (spark, number, flash), dies
// (hidden, a puff, stored 1 s later) and walks back to its point after each attack.
// A monster taken from the store keeps nothing of its last use: LoadPokemonData
// resets its numbers.
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/data/pet_so.h"

namespace engine {
class GameObject;
class ModelRenderer;
}  // namespace engine

namespace petloom {

class PokemonAnimatorController;
class PokemonGameplay;
class PokemonHealthBar;
class PokemonSpecialSkill;

class PokemonController : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    engine::GameObject& model;      // hidden when it dies
    engine::GameObject& hitPoint;   // where hits and ranged attacks strike it
    engine::GameObject& firePoint;  // where its ranged attack starts
    PokemonAnimatorController& animatorController;
    PokemonHealthBar& pokemonHealthBar;
    std::string specialSkillTemplate;  // the kind of its ranged-attack skill
  };
  explicit PokemonController(Parts parts) : parts_(std::move(parts)) {}

  float attackDistance = 2.0f;
  int attack = 0, health = 0;
  int currentHealth = 0;
  int cp = 0;  // kept for the record; nothing reads it
  int ID = 0, Level = 0;

  void awake() override;
  // What awake finds (the model's renderers, the animation events' hook), found ahead:
  // a monster made with an inactive scene first wakes in the middle of the fight, where
  // it must find everything in place. Called by the template that makes it.
  void FindParts();
  void onEnable() override;

  // Falls in onto `point` (when given) and takes the numbers of `data` plus the pet's upgrade bonuses.
  void LoadPokemonData(engine::GameObject* point, const PokemonData& data, int attackBonus, int healthBonus);
  void SetNormalAttack(PokemonController& target);
  void SetRangeAttack(PokemonController& target, float scale);
  void GetDamage(int damage);
  void OnFireSkill();
  // Back onto the attacking side's stand point; then the turn passes.
  void SetOriginState();
  // The death's end: deactivated and stored under its key.
  void SetPokemon();

  bool Alive() const { return currentHealth > 0; }
  engine::vec3 HitPoint() const;
  engine::vec3 FirePoint() const;
  PokemonHealthBar& HealthBar() const { return parts_.pokemonHealthBar; }
  PokemonAnimatorController& Animator() const { return parts_.animatorController; }
  engine::GameObject& Model() const { return parts_.model; }
  PokemonGameplay& Gameplay() const { return parts_.gameplay; }
  PokemonSpecialSkill* Skill() const { return specialSkill_.get(); }
  const std::vector<engine::ModelRenderer*>& SkinnedMeshRenderers() const { return skinnedMeshRenderers_; }

 private:
  void Flash(int step);
  void Die();
  void SetEmission(bool on);
  void FaceTowards(engine::vec3 point);

  Parts parts_;
  engine::Ref<PokemonSpecialSkill> specialSkill_;
  std::vector<engine::ModelRenderer*> skinnedMeshRenderers_;
  engine::CallHandle flashCall_;
  bool returning_ = false;
};

}  // namespace petloom
