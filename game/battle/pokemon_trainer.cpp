/*
 * Shows a trainer's figure and releases a ball when its throw animation says so. Throw records the
 * request and triggers the animation; ReleaseBall then runs from the OnThrow event or from a
 * fallback timer, whichever comes first, and throwPending_ lets just one of them through. Adopt
 * switches figure, animator and event handler together.
 */
#include "game/battle/pokemon_trainer.h"

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/pokemon_ball.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_trainer_color.h"
#include "game/core/behaviour_extension.h"
#include "game/data/trainer_so.h"

namespace petloom {

void PokemonTrainer::Init(const Parts& parts) { parts_.emplace(parts); }

void PokemonTrainer::awake() {
  // Keeps a figure that SpawnTrainer adopted before this ran.
  if (figure_) return;
  // The figure built with the scene, if any.
  for (engine::GameObject* child : gameObject().children())
    if (child->getComponentInChildren<engine::Animator>(true)) {
      Adopt(*child);
      break;
    }
}

void PokemonTrainer::Adopt(engine::GameObject& figure) {
  // The handler captures this trainer, so an animator being replaced must drop it or its events
  // would still release balls here.
  if (engine::Animator* old = animator_.get(); old && eventHandler_) old->removeEventHandler(eventHandler_);
  eventHandler_ = 0;
  figure_.reset(&figure);
  animator_.reset(figure.getComponentInChildren<engine::Animator>(true));
  if (engine::Animator* a = animator_.get())
    eventHandler_ = a->onEvent([this](std::string_view fn, int) {
      if (fn == "OnThrow") ReleaseBall();
    });
}

void PokemonTrainer::onDestroy() {
  // The timer and the event handler both capture this, so both are removed before the trainer
  // goes.
  BehaviourExtension::Cancel(throwCall_);
  if (engine::Animator* a = animator_.get(); a && eventHandler_) a->removeEventHandler(eventHandler_);
  eventHandler_ = 0;
}

void PokemonTrainer::SpawnTrainer(const TrainerSO& trainer) {
  // The conditional yields a temporary string, which the const reference keeps alive until the
  // method ends.
  const std::string& name = trainer.trainerTemplate.empty() ? std::string(kTrainerTemplate) : trainer.trainerTemplate;
  engine::World& w = gameObject().world();
  if (!engine::World::hasTemplate(name)) {
    engine::Log::warnf("PokemonTrainer: trainer \"{}\" names the figure \"{}\", which does not exist; the figure "
                       "stays as it is",
                       trainer.trainerName, name);
    return;
  }
  engine::GameObject* figure = w.instantiate(name, &gameObject());
  if (!figure) return;
  figure->transform().setLocalPosition(engine::vec3(0.0f));
  // The old figure goes only once the new one exists, so a failed instantiate leaves the trainer
  // with the figure it had.
  if (engine::GameObject* old = figure_.get(); old && old != figure) w.destroy(*old);
  Adopt(*figure);
}

PokemonTrainerColor* PokemonTrainer::Color() const {
  engine::GameObject* f = figure_.get();
  return f ? f->getComponentInChildren<PokemonTrainerColor>(true) : nullptr;
}

void PokemonTrainer::Throw(bool isPlayer, int id, int level) {
  // A timer left from an earlier throw would release this throw's ball too early.
  BehaviourExtension::Cancel(throwCall_);
  pending_ = {isPlayer, id, level};
  throwPending_ = true;
  engine::Animator* a = animator_.get();
  // Without a running animator no event can come, so the ball goes at once.
  if (!a || !a->isActiveAndEnabled()) {
    ReleaseBall();
    return;
  }
  a->setTrigger("throw");
  // Covers a throw animation that sends no event: the ball still goes after kThrowFallback
  // seconds.
  throwCall_ = BehaviourExtension::CallWithDelayTime(*this, kThrowFallback, [this] {
    if (!throwPending_) return;
    engine::Log::warnf("PokemonTrainer: {}'s throw sent no OnThrow event; the ball goes now", gameObject().name());
    ReleaseBall();
  });
}

void PokemonTrainer::ReleaseBall() {
  // One ball per throw: a second event of the same throw finds nothing pending.
  if (!throwPending_ || !parts_) return;
  throwPending_ = false;
  BehaviourExtension::Cancel(throwCall_);
  // A point 1.6 above the trainer's position serves when there is no figure or it has no ArmR
  // node.
  engine::vec3 from = transform().position() + engine::vec3(0.0f, 1.6f, 0.0f);
  if (engine::GameObject* f = figure_.get())
    if (engine::GameObject* hand = f->findDeep("ArmR")) from = hand->transform().position();
  if (PokemonBall* ball = parts_->effectPool.GetPokemonBall()) ball->Throw(from, pending_.isPlayer, pending_.id, pending_.level);
}

void PokemonTrainer::SetEndgame(bool isWin) {
  if (engine::Animator* a = animator_.get()) a->crossFade(isWin ? "Victory" : "Defeat", 0.1f);
}

void PokemonTrainer::OnRebind() {
  if (engine::Animator* a = animator_.get()) a->rebind();
}

}  // namespace petloom
