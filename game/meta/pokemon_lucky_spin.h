#pragma once
// The lucky wheel's station on the land: SPIN_PER_LEVEL spins a level, each paid with
// a rewarded advert, each putting the piece's food onto the cart at once.
//   Init(popup) (every build of the land): the spins are counted anew, the prompt is
//     hidden, and the area is armed: when the cart has stood in it until its ring is
//     full, the offer popup opens with its claim set for that runner.
//   StartEndgame() shows the prompt (with the area under it); FinishEndgame() hides it
//   and closes an offer still open.
//   Offer claim: a rewarded advert; when it rewards, "wheel_ads", Spin(runner), the
//     offer closes. The claim is disabled at its first press, so a second tap while
//     the advert plays does nothing; it is given back when no advert could be shown
//     or the advert closed without its reward, and the spins are untouched then.
//   Spin(runner): ignored while a spin runs or when no spin is left. Otherwise the
//     count drops by one (never below 0), the wheel draws a piece by its Chance from
//     the gameplay stream and turns to it; meanwhile the runner's figure and the prompt
//     are hidden, the touch blocker shows and the wheel's camera is live.
//   The wheel stops: the prize popup shows the piece's icon and "+ Amount".
//   Prize claim: the figure shows again, the prompt too while spins are left (its area
//     comes back under the standing cart, so the ring fills again), the blocker hides,
//     the prize popup closes, Amount items of the piece's kind go onto the cart at
//     once and the wheel's camera goes back.
// A wheel without a piece it can draw (none, or every Chance 0) is reported once and
// the whole station stays hidden. The hand-over puts what the item pool has, and says
// how many it could not.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/prize_wheel.h"

namespace engine {
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace petloom {

class BaseInteraction;
class LuckyWheelPopup;
class LuckyWheelPrizePopup;
class PlayerController;

class PokemonLuckySpin : public engine::Component {
 public:
  static constexpr int SPIN_PER_LEVEL = 2;
  struct Links {
    engine::PrizeWheel* prizeWheel = nullptr;
    engine::VirtualCamera* wheelCamp = nullptr;   // looks at the wheel while it spins
    engine::GameObject* blockPanel = nullptr;     // blocks touches during a spin
    LuckyWheelPrizePopup* prizeRecivedPopup = nullptr;
    engine::GameObject* interactionCanvas = nullptr;  // the station's prompt, holding its area
    BaseInteraction* wheelInteraction = nullptr;
    engine::GameObject* station = nullptr;  // the whole stand, hidden when the wheel cannot spin
  };
  void Connect(const Links& links);

  void Init(LuckyWheelPopup* luckyWheelPopup);
  void StartEndgame();
  void FinishEndgame();
  // False when nothing started (a spin runs, no spin is left, or the wheel cannot spin).
  bool Spin(PlayerController& playerController);

  // The offer popup's claim for `runner` (the area sets it).
  void ClaimOffer(PlayerController& runner);
  // The prize popup's claim.
  void ClaimPrize();

  int SpinLeft() const { return _spinLeft; }
  bool IsSpinning() const { return isSpining; }
  bool PromptShown() const;
  // The wheel has a piece to land on; when false the station is hidden.
  bool CanSpinAtAll() const;
  LuckyWheelPopup* OfferPopup() const { return _luckyWheelPopup.get(); }
  LuckyWheelPrizePopup* PrizePopup() const { return prizeRecivedPopup_.get(); }
  BaseInteraction* Area() const { return wheelInteraction_.get(); }
  engine::PrizeWheel* Wheel() const { return prizeWheel_.get(); }

  void onDestroy() override;

 private:
  void OnSpinEnd(const engine::PrizeWheel::Piece& piece);
  void ShowRunner(bool on);
  void SetPrompt(bool on);
  void GiveItems(int kind, int amount);
  void Hide(const char* why);

  engine::Ref<engine::PrizeWheel> prizeWheel_;
  engine::Ref<engine::VirtualCamera> wheelCamp_;
  engine::Ref<engine::GameObject> blockPanel_;
  engine::Ref<LuckyWheelPrizePopup> prizeRecivedPopup_;
  engine::Ref<PlayerController> playerController_;
  engine::Ref<engine::GameObject> interactionCanvas_;
  engine::Ref<BaseInteraction> wheelInteraction_;
  engine::Ref<engine::GameObject> station_;
  engine::Ref<LuckyWheelPopup> _luckyWheelPopup;
  int spinEndHook_ = 0;
  bool isSpining = false;
  bool inVisit_ = false;
  bool warned_ = false;
  int _spinLeft = SPIN_PER_LEVEL;
  int prizeKind_ = 0, prizeAmount_ = 0;
};

}  // namespace petloom
