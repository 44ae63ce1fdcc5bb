/*
 * Runs the timed trips of the two safari portals. Both portals own a PortalTeleport, which chains
 * two delayed calls and then moves the cart; one portal reaches it through a popup, the other
 * straight from its area. Whether a portal can be used is read from the shown state of its canvas,
 * so showing or hiding that canvas is what opens or closes it. Init hides the canvases and binds
 * the area, the start of the visit shows them, and its finish cancels a trip and hides them again.
 */
#include "game/endgame/safari_portals.h"

#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/physics/body.h"
#include "engine/scene/game_object.h"
#include "game/core/behaviour_extension.h"
#include "game/core/shown.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/teleport_safari_popup.h"
#include "game/runner/player_controller.h"

namespace petloom {

// ---------------------------------------------------------------- the trip

void PortalTeleport::Connect(const Links& links) {
  targetPos_.reset(links.targetPos);
  effect_.reset(links.effect);
  effectEnd_.reset(links.effectEnd);
  stickControl_.reset(links.stickControl);
  onTeleport_ = links.onTeleport;
}

// Returns false and changes nothing while a trip is running, so a cart that triggers the area
// again cannot restart the effect or queue a second arrival.
bool PortalTeleport::Start(engine::Component& owner, PlayerController& cart) {
  if (running_) return false;
  running_ = true;
  if (EndgamePlayerMovement* stick = stickControl_.get()) stick->setEnabled(false);
  if (engine::ParticleEffect* fx = effect_.get()) fx->restart();
  // The delayed steps use the raw this pointer, which is valid only as long as the owner that
  // holds this object as a member; the weak reference is therefore checked before any member is
  // touched.
  engine::Ref<engine::Component> self(&owner);
  engine::Ref<PlayerController> runner(&cart);
  endCall_ = BehaviourExtension::CallWithDelayTime(owner, EFFECT_TIME, [this, self, runner] {
    if (!self.get()) return;
    if (engine::ParticleEffect* fx = effectEnd_.get()) fx->restart();
    arriveCall_ = BehaviourExtension::CallWithDelayTime(*self.get(), EFFECT_END_TIME, [this, self, runner] {
      if (!self.get()) return;
      // With the cart gone there is nobody to move, but the flag still has to drop or Start would
      // refuse every later trip.
      if (PlayerController* r = runner.get()) Arrive(*r);
      else running_ = false;
    });
  });
  return true;
}

void PortalTeleport::Arrive(PlayerController& cart) {
  // Cleared before the callback, so code run by onTeleport already sees the trip as over.
  running_ = false;
  if (onTeleport_) onTeleport_();
  engine::GameObject& walker = cart.gameObject();
  if (engine::GameObject* target = targetPos_.get()) {
    walker.transform().setPosition(target->transform().position());
    walker.transform().setRotation(target->transform().rotation());
  } else {
    engine::Log::warnf("Portal \"{}\": no target; the cart stays where it is", walker.name());
  }
  // Speed left from before the trip would otherwise carry the cart away from the spot it was just
  // put on.
  cart.Parts().cartRigidBody.velocity = engine::vec3(0.0f);
  if (EndgamePlayerMovement* stick = stickControl_.get()) stick->setEnabled(true);
}

// Both handles are cancelled because a trip may be waiting in either delay: up to 1.8 s in the
// first, then 0.2 s in the second.
void PortalTeleport::Cancel() {
  BehaviourExtension::Cancel(endCall_);
  BehaviourExtension::Cancel(arriveCall_);
  running_ = false;
}

// ---------------------------------------------------------------- to the safari

void TeleToSafariPortal::Connect(const Links& links) {
  lockCanvas_.reset(links.lockCanvas);
  interacableCanvas_.reset(links.interacableCanvas);
  interaction_.reset(links.interaction);
  teleport_.Connect(links.teleport);
}

void TeleToSafariPortal::Init(TeleportSafariPopup* teleportSafariPopup) {
  // A trip left from an earlier round must not arrive after the portal has been set up again.
  teleport_.Cancel();
  _popup.reset(teleportSafariPopup);
  setShown(interacableCanvas_, false);
  setShown(lockCanvas_, false);
  if (!teleportSafariPopup)
    engine::Log::warnf("TeleToSafariPortal \"{}\": no popup given; the portal cannot be used", gameObject().name());
  engine::Ref<TeleToSafariPortal> self(this);
  if (BaseInteraction* area = interaction_.get())
    area->Init([self](PlayerController& cart) {
      if (auto* p = self.get()) p->OpenPopup(cart);
    }, {});
}

void TeleToSafariPortal::OnStartEndgame() {
  // Stored level 8 is locked and 9 is open; without a popup the portal stays locked at any level,
  // since the trip is started from there.
  const bool locked = PreferencesManager::Level() < UNLOCK_LEVEL || !_popup.get();
  setShown(lockCanvas_, locked);
  setShown(interacableCanvas_, !locked);
}

void TeleToSafariPortal::FinishEndgame() {
  teleport_.Cancel();
  setShown(interacableCanvas_, false);
  setShown(lockCanvas_, false);
}

bool TeleToSafariPortal::IsLocked() const { return shown(lockCanvas_); }
bool TeleToSafariPortal::IsUsable() const { return shown(interacableCanvas_); }

void TeleToSafariPortal::OpenPopup(PlayerController& cart) {
  TeleportSafariPopup* popup = _popup.get();
  // A press is ignored during a trip, so the popup cannot come up while the cart is about to be
  // moved.
  if (!popup || !IsUsable() || teleport_.Running()) return;
  engine::Ref<TeleToSafariPortal> self(this);
  engine::Ref<PlayerController> runner(&cart);
  // The popup may keep this action for a while, so both the portal and the cart are held weakly
  // and looked up again when it runs.
  popup->Init(
      [self, runner] {
        TeleToSafariPortal* p = self.get();
        PlayerController* r = runner.get();
        if (p && r) p->Teleport(*r);
      },
      !PreferencesManager::IsCompleteTut6());
  popup->Show();
}

void TeleToSafariPortal::Teleport(PlayerController& cart) {
  // Closed before the usable check, so the popup goes away even when no trip follows.
  if (TeleportSafariPopup* popup = _popup.get()) popup->Close();
  // The visit ended while the advert played: no trip.
  if (!IsUsable()) return;
  // The portal passes itself as owner, which ties the delayed steps to the object that holds
  // teleport_.
  teleport_.Start(*this, cart);
}

// ---------------------------------------------------------------- back

void TeleBackSafariPortal::Connect(const Links& links) {
  interactableCanvas_.reset(links.interactableCanvas);
  interaction_.reset(links.interaction);
  teleport_.Connect(links.teleport);
}

void TeleBackSafariPortal::Init() {
  teleport_.Cancel();
  setShown(interactableCanvas_, false);
  engine::Ref<TeleBackSafariPortal> self(this);
  if (BaseInteraction* area = interaction_.get())
    area->Init([self](PlayerController& cart) {
      if (auto* p = self.get()) p->Teleport(cart);
    }, {});
}

void TeleBackSafariPortal::StartEndgame() { setShown(interactableCanvas_, true); }

// The trip is cancelled first, so no cart is moved after the visit has ended.
void TeleBackSafariPortal::FinishEndgame() {
  teleport_.Cancel();
  setShown(interactableCanvas_, false);
}

bool TeleBackSafariPortal::IsUsable() const { return shown(interactableCanvas_); }

void TeleBackSafariPortal::Teleport(PlayerController& cart) {
  // The canvas is hidden before the start and after the finish of a visit, so a call outside it
  // starts nothing.
  if (!IsUsable()) return;
  teleport_.Start(*this, cart);
}

}  // namespace petloom
