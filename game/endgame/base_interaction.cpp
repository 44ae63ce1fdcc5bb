/*
 * Turns the cart's stay in an area into a timed action. Contact stores the cart, queues the area
 * with the runner and asks StartInteractingFirst to start the front one; a tween then fills the
 * ring and calls the action. Leaving and disabling share StopCountdown, which passes the turn on
 * through StartInteractingFirst again.
 */
#include "game/endgame/base_interaction.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "game/runner/player_controller.h"

namespace petloom {

void BaseInteraction::Connect(const Links& links) {
  outlineInteracting_.reset(links.outlineInteracting);
  float t = links.timeCountdownInteraction;
  // NaN, infinite and negative times become 1 s; exactly 0 is accepted.
  if (!std::isfinite(t) || t < 0.0f) {
    engine::Log::warnf("BaseInteraction \"{}\": timeCountdownInteraction {} is not a duration; using 1 s",
                       gameObject().name(), t);
    t = 1.0f;
  }
  timeCountdownInteraction_ = t;
}

void BaseInteraction::Init(CartAction onInteracble, CartAction onLeave) {
  SetFill(0.0f);
  _onInteracble = std::move(onInteracble);
  _onLeave = std::move(onLeave);
}

float BaseInteraction::Fill() const { return fill_; }

void BaseInteraction::SetFill(float value) {
  fill_ = value;
  if (engine::Image* ring = outlineInteracting_.get()) ring->setFillAmount(value);
}

void BaseInteraction::OnCollideWithPlayerCart(PlayerController& cart) {
  _currentPlayerInteraction.reset(&cart);
  cart.AddInteraction(this);
  StartInteractingFirst(cart);
}

void BaseInteraction::OnLeaveCollideWithPlayerCart(PlayerController&) { StopCountdown(); }

void BaseInteraction::StartCountdown() {
  if (isCountdown) return;
  isCountdown = true;
  // 0 means no block is held, so a block still held is kept rather than taken twice.
  if (block_ == 0) block_ = NormalState::Take();
  _countDownTweener.kill();
  engine::Ref<BaseInteraction> self(this);
  _countDownTweener = engine::tw::to([self] { return self ? self->fill_ : 0.0f; },
                                     [self](float v) {
                                       if (auto* a = self.get()) a->SetFill(v);
                                     },
                                     1.0f, timeCountdownInteraction_)
                          .ease(engine::Ease::Linear)
                          .target(*this)
                          .onComplete([self] {
                            BaseInteraction* a = self.get();
                            // isCountdown stays true after the action, which keeps
                            // StartInteractingFirst from starting this area again while the cart
                            // remains.
                            if (!a || !a->isCountdown) return;
                            PlayerController* cart = a->_currentPlayerInteraction.get();
                            if (cart && a->_onInteracble) a->_onInteracble(*cart);
                          });
}

// The order matters. The leave callback needs the cart before the reference is cleared, and the
// area must be out of the queue before the next start: isCountdown is already false, so an area
// still at the front would start itself again.
void BaseInteraction::StopCountdown() {
  isCountdown = false;
  NormalState::Release(block_);
  _countDownTweener.kill();
  PlayerController* cart = _currentPlayerInteraction.get();
  if (_onLeave && cart) _onLeave(*cart);
  SetFill(0.0f);
  if (!cart) return;
  _currentPlayerInteraction.reset();
  cart->RemoveInteraction(this);
  StartInteractingFirst(*cart);
}

void BaseInteraction::onDisable() { StopCountdown(); }

void BaseInteraction::onDestroy() {
  _countDownTweener.kill();
  NormalState::Release(block_);
  if (PlayerController* cart = _currentPlayerInteraction.get()) cart->RemoveInteraction(this);
  _currentPlayerInteraction.reset();
}

void StartInteractingFirst(PlayerController& runner) {
  const auto& list = runner.Interactions();
  if (list.empty()) return;
  BaseInteraction* first = list.front();
  if (first && !first->IsCountdown()) first->StartCountdown();
}

}  // namespace petloom
