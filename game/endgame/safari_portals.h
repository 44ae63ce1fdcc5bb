#pragma once
// The portals between the islands and the safari land.
//
// A trip (PortalTeleport): the cart's stick control goes off and `effect` plays; 1.8 s
// later `effectEnd` plays (when there is one); 0.2 s after that `onTeleport` runs (the
// scene binds it to showing the safari land on the way there and hiding it on the way
// back), the cart is put at `targetPos`, turned the way it faces, and the stick control
// comes back. One trip at a time; a trip cut short by the end of the visit or a new
// build leaves the stick to the land's finish.
//
// TeleToSafariPortal: hidden from the build until the visit starts; then, below stored
// level 9, only its locked look shows (its area is part of the other group, so the cart
// cannot use it); from level 9 the area shows. The area fills the popup with the trip,
// free while the safari hint is not done yet, and shows it.
// TeleBackSafariPortal: the same trip without lock or popup; its area starts it.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"

namespace engine {
class GameObject;
class ParticleEffect;
}  // namespace engine

namespace petloom {

class BaseInteraction;
class EndgamePlayerMovement;
class PlayerController;
class TeleportSafariPopup;

class PortalTeleport {
 public:
  static constexpr float EFFECT_TIME = 1.8f;      // effect, then effectEnd
  static constexpr float EFFECT_END_TIME = 0.2f;  // effectEnd, then the cart arrives

  struct Links {
    engine::GameObject* targetPos = nullptr;  // where the cart is put
    engine::ParticleEffect* effect = nullptr;
    engine::ParticleEffect* effectEnd = nullptr;  // optional
    EndgamePlayerMovement* stickControl = nullptr;  // the cart's walk
    std::function<void()> onTeleport;
  };
  void Connect(const Links& links);
  // The delayed steps belong to `owner`'s object.
  bool Start(engine::Component& owner, PlayerController& cart);
  void Cancel();
  bool Running() const { return running_; }

 private:
  void Arrive(PlayerController& cart);

  engine::Ref<engine::GameObject> targetPos_;
  engine::Ref<engine::ParticleEffect> effect_, effectEnd_;
  engine::Ref<EndgamePlayerMovement> stickControl_;
  std::function<void()> onTeleport_;
  engine::CallHandle endCall_, arriveCall_;
  bool running_ = false;
};

class TeleToSafariPortal : public engine::Component {
 public:
  static constexpr int UNLOCK_LEVEL = 9;  // stored level from which the portal opens
  struct Links {
    engine::GameObject* lockCanvas = nullptr;         // the locked look
    engine::GameObject* interacableCanvas = nullptr;  // the usable look, with the area
    BaseInteraction* interaction = nullptr;
    PortalTeleport::Links teleport;
  };
  void Connect(const Links& links);
  void Init(TeleportSafariPopup* teleportSafariPopup);
  void OnStartEndgame();
  void StartEndgame() { OnStartEndgame(); }
  void FinishEndgame();

  // The area's action.
  void OpenPopup(PlayerController& cart);
  // The popup's action: closes it and starts the trip.
  void Teleport(PlayerController& cart);

  bool IsLocked() const;
  bool IsUsable() const;
  bool Teleporting() const { return teleport_.Running(); }
  TeleportSafariPopup* Popup() const { return _popup.get(); }
  BaseInteraction* Area() const { return interaction_.get(); }

  void onDestroy() override { teleport_.Cancel(); }

 private:
  engine::Ref<engine::GameObject> lockCanvas_, interacableCanvas_;
  engine::Ref<BaseInteraction> interaction_;
  engine::Ref<TeleportSafariPopup> _popup;
  PortalTeleport teleport_;
};

class TeleBackSafariPortal : public engine::Component {
 public:
  struct Links {
    engine::GameObject* interactableCanvas = nullptr;
    BaseInteraction* interaction = nullptr;
    PortalTeleport::Links teleport;
  };
  void Connect(const Links& links);
  void Init();
  void StartEndgame();
  void FinishEndgame();
  void Teleport(PlayerController& cart);
  bool IsUsable() const;
  bool Teleporting() const { return teleport_.Running(); }
  BaseInteraction* Area() const { return interaction_.get(); }

  void onDestroy() override { teleport_.Cancel(); }

 private:
  engine::Ref<engine::GameObject> interactableCanvas_;
  engine::Ref<BaseInteraction> interaction_;
  PortalTeleport teleport_;
};

}  // namespace petloom
