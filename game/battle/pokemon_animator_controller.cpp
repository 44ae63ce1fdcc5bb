/*
 * Passes messages both ways between a monster's animator and the battle. Commands come in as
 * triggers on the animator. Animation events come back by name through one subscription, and
 * OnAnimationEvent sorts them to the monster's controller or, through it, to the gameplay. OnInit
 * has to run before events can arrive, and a missing animator or controller turns a call into
 * nothing.
 */
#include "game/battle/pokemon_animator_controller.h"

#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "game/battle/pokemon_controller.h"
#include "game/battle/pokemon_gameplay.h"

namespace petloom {

PokemonAnimatorController::PokemonAnimatorController(engine::Animator& animator) : animator_(&animator) {}

void PokemonAnimatorController::OnInit(PokemonController& pokemonController) {
  controller_.reset(&pokemonController);
  // A repeated OnInit only swaps the controller; a second subscription would deliver each hit
  // twice.
  if (handler_ || !animator_) return;
  handler_ = animator_->onEvent([this](std::string_view fn, int) { OnAnimationEvent(fn); });
}

void PokemonAnimatorController::onDestroy() {
  // The subscription captures this, so it must not outlive the component.
  if (auto* a = animator_.get(); a && handler_) a->removeEventHandler(handler_);
  handler_ = 0;
}

// Names other than these three are ignored.
void PokemonAnimatorController::OnAnimationEvent(std::string_view fn) {
  if (fn == "OnNormalAttackEvent")
    OnNormalAttackEvent();
  else if (fn == "OnRangeAttackEvent")
    OnRangeAttackEvent();
  else if (fn == "OnDoneAttack")
    OnDoneAttack();
}

void PokemonAnimatorController::SetNormalAttack() {
  if (auto* a = animator_.get()) a->setTrigger("Normal_Atk");
}

void PokemonAnimatorController::SetRangeAttack() {
  if (auto* a = animator_.get()) a->setTrigger("Range_Atk");
}

void PokemonAnimatorController::OnReset() {
  gameObject().setActive(true);
  if (auto* a = animator_.get()) a->rebind();
}

void PokemonAnimatorController::SetDie() {
  if (PokemonController* c = controller_.get()) c->Model().setActive(false);
}

void PokemonAnimatorController::OnNormalAttackEvent() {
  if (PokemonController* c = controller_.get()) c->Gameplay().OnNormalAttackEvent(*c);
}

void PokemonAnimatorController::OnRangeAttackEvent() {
  if (PokemonController* c = controller_.get()) c->OnFireSkill();
}

void PokemonAnimatorController::OnDoneAttack() {
  if (PokemonController* c = controller_.get()) c->Gameplay().OnDoneAttack(*c);
}

}  // namespace petloom
