/*
 * Drives one monster through its battle life: dropping in with its stats, attacking, taking
 * damage, dying and going back to the pool. An attack starts with a move or a skill, continues
 * when animation events arrive through the animator controller, and ends with SetOriginState,
 * which walks the monster home and reports to the gameplay. Objects are reused, so onEnable undoes
 * what a previous life left behind. Delayed calls and tweens carry the steps between frames.
 */
#include "game/battle/pokemon_controller.h"

#include <algorithm>

#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/battle/pokemon_animator_controller.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_health_bar.h"
#include "game/battle/pokemon_health_fx.h"
#include "game/battle/pokemon_normal_skill.h"
#include "game/battle/pokemon_pool.h"
#include "game/battle/pokemon_special_skill.h"
#include "game/core/behaviour_extension.h"
#include "game/data/wallet.h"

namespace petloom {

namespace {
// The flash after a hit: emission on, off, on, off, on, off, with these waits after each.
constexpr float kFlashWaits[] = {0.15f, 0.05f, 0.1f, 0.05f, 0.1f};
// One more than there are waits: the last step switches the flash off and schedules nothing, so it
// never reads kFlashWaits.
constexpr int kFlashSteps = 6;
const engine::Color kFlashColor{0.8f, 0.8f, 0.8f, 1.0f};
}  // namespace

void PokemonController::awake() {
  FindParts();
  SetEmission(false);
}

void PokemonController::FindParts() {
  // Emptied first so that finding the parts again does not list a renderer twice.
  skinnedMeshRenderers_.clear();
  parts_.model.getComponentsInChildren<engine::ModelRenderer>(skinnedMeshRenderers_, true);
  parts_.animatorController.OnInit(*this);
}

void PokemonController::onEnable() {
  // Dying hides the model but not this object, so a reused monster has to show it again.
  parts_.model.setActive(true);
  parts_.animatorController.OnReset();
  BehaviourExtension::Cancel(flashCall_);
  SetEmission(false);
  // A walk home cut off before its end would leave this set, and SetOriginState would then refuse
  // every later return.
  returning_ = false;
}

void PokemonController::SetEmission(bool on) {
  for (engine::ModelRenderer* r : skinnedMeshRenderers_) {
    // Off gives the model its own look back.
    r->emissionOverride = on;
    r->emissionColor = on ? kFlashColor : engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  }
}

engine::vec3 PokemonController::HitPoint() const { return parts_.hitPoint.transform().position(); }
engine::vec3 PokemonController::FirePoint() const { return parts_.firePoint.transform().position(); }

void PokemonController::FaceTowards(engine::vec3 point) {
  const engine::vec3 p = transform().position();
  // Taking the monster's own height for the target point keeps it upright; it turns but does not
  // tilt.
  transform().lookAt(engine::vec3(point.x, p.y, point.z));
}

void PokemonController::LoadPokemonData(engine::GameObject* point, const PokemonData& data, int attackBonus,
                                        int healthBonus) {
  // Without a point the monster stays where it is and only its stats are loaded.
  if (point) {
    const engine::vec3 at = point->transform().position();
    transform().setRotation(point->transform().rotation());
    transform().setPosition(at + engine::vec3(0.0f, 5.0f, 0.0f));
    transform().setLocalScale(engine::vec3(0.0f));
    // Ends tweens left on the object, which would otherwise compete with the drop for position and
    // scale.
    engine::tw::killTarget(&gameObject());
    engine::tw::move(gameObject(), at, 0.4f).ease(engine::Ease::Linear);
    engine::tw::scale(gameObject(), 1.0f, 0.45f).ease(engine::Ease::OutBounce);
  }
  attack = Wallet::SaturatingAdd(data.Attack, attackBonus);
  // At least 1, so a monster with no health in its data still enters alive, at 1 of 1.
  health = currentHealth = std::max(1, Wallet::SaturatingAdd(data.Health, healthBonus));
  parts_.pokemonHealthBar.OnLoad(health);
}

void PokemonController::SetNormalAttack(PokemonController& target) {
  parts_.pokemonHealthBar.HideCanvas();
  const engine::vec3 to = target.transform().position();
  FaceTowards(to);
  // A spot in front of the target, on the side it faces: for a target at z 10 facing towards lower
  // z, an attackDistance of 2 gives z 8.
  const engine::vec3 dest = to + target.transform().forward() * attackDistance;
  engine::tw::move(gameObject(), dest, 0.2f).ease(engine::Ease::Linear).onComplete([this] {
    // The attack animation waits for arrival, so its hit event cannot come while the monster is
    // still running in.
    parts_.animatorController.SetNormalAttack();
  });
}

void PokemonController::SetRangeAttack(PokemonController& target, float scale) {
  parts_.pokemonHealthBar.HideCanvas();
  parts_.animatorController.SetRangeAttack();
  PokemonSpecialSkill* skill = parts_.gameplay.Effects().GetSkill(parts_.specialSkillTemplate);
  // Kept for OnFireSkill, which launches it when the animation reaches its shot event; with no
  // skill that call does nothing.
  specialSkill_.reset(skill);
  if (skill) skill->ShowFx(FirePoint(), target, scale);
}

void PokemonController::OnFireSkill() {
  if (PokemonSpecialSkill* skill = specialSkill_.get()) skill->FireFx(*this);
}

void PokemonController::GetDamage(int damage) {
  // A negative amount counts as 0, so damage cannot heal.
  damage = std::max(0, damage);
  PokemonEffectPool& effects = parts_.gameplay.Effects();
  if (PokemonNormalSkill* spark = effects.GetNormalHit()) spark->transform().setPosition(HitPoint());
  if (PokemonHealthFx* fx = effects.GetPokemonHealthFx()) {
    fx->transform().setPosition(transform().position() + engine::vec3(0.0f, 4.0f, 0.0f));
    fx->gameObject().setActive(true);
    // Runs before the subtraction because it shows the health really lost: 30 damage against 12
    // left shows 12.
    fx->Show(std::min(damage, currentHealth), parts_.gameplay.damageBonus);
  }
  currentHealth = std::max(0, currentHealth - damage);
  parts_.pokemonHealthBar.SetHealthValue(currentHealth, health);
  if (currentHealth > 0) {
    // A new hit restarts the flash; otherwise two chains would switch the emission against each
    // other.
    BehaviourExtension::Cancel(flashCall_);
    Flash(0);
  } else {
    Die();
  }
}

void PokemonController::Flash(int step) {
  // Steps 0, 2 and 4 light the model, 1, 3 and 5 darken it; the waits add up to 0.45 s.
  const bool on = step % 2 == 0;
  SetEmission(on && step < kFlashSteps - 1);
  if (step >= kFlashSteps - 1) return;
  flashCall_ = BehaviourExtension::CallWithDelayTime(*this, kFlashWaits[step], [this, step] { Flash(step + 1); });
}

void PokemonController::Die() {
  // A flash still pending from an earlier hit would light the model again after death.
  BehaviourExtension::Cancel(flashCall_);
  SetEmission(false);
  parts_.gameplay.ResetCharacter();
  parts_.animatorController.SetDie();
  if (PokemonNormalSkill* puff = parts_.gameplay.Effects().GetDeathFx()) puff->transform().setPosition(transform().position());
  // The object goes back to the monster pool a second after the model vanishes.
  BehaviourExtension::CallWithDelayTime(*this, 1.0f, [this] { SetPokemon(); });
}

void PokemonController::SetPokemon() { parts_.gameplay.Monsters().SetPokemon(*this); }

void PokemonController::SetOriginState() {
  if (returning_) return;  // one return per attack
  returning_ = true;
  PokemonGameplay& g = parts_.gameplay;
  g.SetCharacterToOriginState();
  engine::GameObject* point = g.GetCurrentCharacterPoint();
  if (!point) {
    // Cleared because no walk starts whose end would clear it.
    returning_ = false;
    return;
  }
  transform().setRotation(point->transform().rotation());
  engine::tw::move(gameObject(), point->transform().position(), 0.2f).ease(engine::Ease::Linear).onComplete([this] {
    // Cleared before the gameplay is told, so an attack begun from that call can return as well.
    returning_ = false;
    // Both kinds of attack hide the bar at their start; it reappears once the monster is home.
    parts_.pokemonHealthBar.ShowCanvas();
    parts_.gameplay.OnAttackerBack(*this);
  });
}

}  // namespace petloom
