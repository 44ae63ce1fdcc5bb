/*
 * Components that react when the runner's cart touches or leaves them: a finish ring that fills
 * with time, a trigger that raises the endgame event, and a boundary that starts the walk along a
 * path. The finish and the boundary need Connect first, or a touch leads to no action. The finish
 * owns a single tween, which is killed on each touch, leave, enable and disable, so two fills
 * never run together.
 */
#include "game/endgame/land_triggers.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/path/spline_path.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/endgame/endgame_player_movement.h"

namespace petloom {

void FinishLevelInteraction::Connect(Links links) {
  outlineInteracting_.reset(links.outlineInteracting);
  float t = links.timeCountdownInteraction;
  // NaN, infinity and negative times become 1 s, while zero passes as a valid duration.
  if (!std::isfinite(t) || t < 0.0f) {
    engine::Log::warnf("FinishLevelInteraction \"{}\": timeCountdownInteraction {} is not a duration; using 1 s",
                       gameObject().name(), t);
    t = 1.0f;
  }
  timeCountdownInteraction_ = t;
  onInteracable_ = std::move(links.onInteracable);
  if (!onInteracable_)
    engine::Log::warnf("FinishLevelInteraction \"{}\": nothing is bound to the finish", gameObject().name());
}

void FinishLevelInteraction::SetFill(float v) {
  fill_ = v;
  if (engine::Image* ring = outlineInteracting_.get()) ring->setFillAmount(v);
}

void FinishLevelInteraction::onEnable() { ResetFill(); }

void FinishLevelInteraction::ResetFill() {
  fillTween_.kill();
  SetFill(0.0f);
}

// The fill value stays as it was; onEnable sets it back to 0.
void FinishLevelInteraction::onDisable() { fillTween_.kill(); }

void FinishLevelInteraction::OnCollideWithPlayerCart(PlayerController&) {
  fillTween_.kill();
  // The tween's callbacks hold a Ref instead of this, so each checks that the component still
  // exists before touching it.
  engine::Ref<FinishLevelInteraction> self(this);
  fillTween_ = engine::tw::to([self] { return self ? self->fill_ : 0.0f; },
                              [self](float v) {
                                if (auto* f = self.get()) f->SetFill(v);
                              },
                              1.0f, timeCountdownInteraction_)
                   .ease(engine::Ease::Linear)
                   .target(*this)
                   .onComplete([self] {
                     if (auto* f = self.get(); f && f->onInteracable_) f->onInteracable_();
                   });
}

void FinishLevelInteraction::OnLeaveCollideWithPlayerCart(PlayerController&) {
  fillTween_.kill();
  SetFill(0.0f);
}

void EndgameTransaction::OnCollideWithPlayerCart(PlayerController&) {
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartEndgame));
}

void TransactionBoundery::Connect(const Links& links) {
  path_.reset(links.path);
  movement_.reset(links.movement);
}

void TransactionBoundery::OnCollideWithPlayerCart(PlayerController&) {
  EndgamePlayerMovement* walk = movement_.get();
  engine::SplinePath* path = path_.get();
  // A second touch during a path walk is ignored, so the walk is not restarted.
  if (!walk || !path || walk->IsMovingPath()) return;
  walk->CharacterMoveFollowPath(*path);
}

}  // namespace petloom
