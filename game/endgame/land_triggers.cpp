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
  _outlineInteracting.reset(links.outlineInteracting);
  float t = links.timeCountdownInteraction;
  if (!std::isfinite(t) || t < 0.0f) {
    engine::Log::warnf("FinishLevelInteraction \"{}\": timeCountdownInteraction {} is not a duration; using 1 s",
                       gameObject().name(), t);
    t = 1.0f;
  }
  _timeCountdownInteraction = t;
  _onInteracable = std::move(links.onInteracable);
  if (!_onInteracable)
    engine::Log::warnf("FinishLevelInteraction \"{}\": nothing is bound to the finish", gameObject().name());
}

void FinishLevelInteraction::SetFill(float v) {
  _fill = v;
  if (engine::Image* ring = _outlineInteracting.get()) ring->setFillAmount(v);
}

void FinishLevelInteraction::onEnable() { ResetFill(); }

void FinishLevelInteraction::ResetFill() {
  _fillTween.kill();
  SetFill(0.0f);
}

void FinishLevelInteraction::onDisable() { _fillTween.kill(); }

void FinishLevelInteraction::OnCollideWithPlayerCart(PlayerController&) {
  _fillTween.kill();
  engine::Ref<FinishLevelInteraction> self(this);
  _fillTween = engine::tw::to([self] { return self ? self->_fill : 0.0f; },
                              [self](float v) {
                                if (auto* f = self.get()) f->SetFill(v);
                              },
                              1.0f, _timeCountdownInteraction)
                   .ease(engine::Ease::Linear)
                   .target(*this)
                   .onComplete([self] {
                     if (auto* f = self.get(); f && f->_onInteracable) f->_onInteracable();
                   });
}

void FinishLevelInteraction::OnLeaveCollideWithPlayerCart(PlayerController&) {
  _fillTween.kill();
  SetFill(0.0f);
}

void EndgameTransaction::OnCollideWithPlayerCart(PlayerController&) {
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartEndgame));
}

void TransactionBoundery::Connect(const Links& links) {
  _path.reset(links.path);
  _movement.reset(links.movement);
}

void TransactionBoundery::OnCollideWithPlayerCart(PlayerController&) {
  EndgamePlayerMovement* walk = _movement.get();
  engine::SplinePath* path = _path.get();
  if (!walk || !path || walk->IsMovingPath()) return;
  walk->CharacterMoveFollowPath(*path);
}

}  // namespace petloom
