#pragma once
// The endgame land of the main scene: builds it for each level, moves the cart in
// from the end of the track, runs the visit (islands rising, the high-ground view,
// the map) and the finish: the items left on the cart become money, the complete
// panel shows, and a claim pays and restarts on the next level.
//   Plain claim: after an interstitial (or at once without one) 100 money.
//   Multiplied claim: after a rewarded advert, 100 x the wheel's value at the moment
//   the advert rewards.
// Each claim pays at most once per level: the first press on either claim button
// disables both (they come back when no rewarded advert is available, or a while
// after one that did not reward), and the payment itself is guarded once more. The
// complete button is disabled at its first press. Every money sum saturates.
#include <array>
#include <functional>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/endgame/normal_state.h"
#include "game/runner/level_links.h"

namespace engine {
class Button;
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace petloom {

class EggUnlockPopup;
class EndgameHUDController;
class EndgameLand;
class EndgamePetNestController;
class EndgamePlayerMovement;
class EndgameSafariLand;
class EndgameTutorials;
class InstantUpgradePopup;
class PetFollowNestController;
class PlayerController;

class EndgameController : public engine::Component, public LevelEndgame {
 public:
  static constexpr int CLAIM_MONEY = 100;
  static constexpr int CLAIM_COINS = 9;
  static constexpr int CLAIM_X3_COINS = 6;
  static constexpr float RESTART_DELAY = 2.0f;
  static constexpr float HIGH_GROUND_TIME = 2.0f;
  // Real seconds after a rewarded advert began before the claim buttons take presses
  // again, in case it closed without rewarding.
  static constexpr float UNREWARDED_RETRY_DELAY = 1.0f;

  struct Links {
    engine::GameObject* endgameEntryPoint = nullptr;
    float transactionTime = 1.5f;
    engine::VirtualCamera* endgameCamera = nullptr;
    std::array<engine::VirtualCamera*, 4> landCameras{};  // land2Camera .. land5Camera
    engine::VirtualCamera* inspectLandCamera = nullptr;
    EndgameHUDController* endgameHUD = nullptr;
    std::array<EndgameLand*, 5> lands{};  // land1 .. land5
    EndgameSafariLand* safariLand = nullptr;
    engine::GameObject* confettiParticles = nullptr;
    engine::GameObject* confettiStartEndgameParticles1 = nullptr;
    engine::GameObject* confettiStartEndgameParticles2 = nullptr;
    EndgamePlayerMovement* movement = nullptr;  // the runner's free walk
    std::array<EndgamePetNestController*, 5> nestControllers{};  // the nests of land1 .. land5
    PetFollowNestController* petFollowNestController = nullptr;  // on land1
    InstantUpgradePopup* instantUpgradePopup = nullptr;  // the nests' shared offers, for the follower nest
    EggUnlockPopup* eggUnlockPopup = nullptr;
    EndgameTutorials* endgameTutorials = nullptr;  // the land's hints for a new player
  };
  void Connect(const Links& links);

  // The land reads normal (no area counting down, no celebration, not finished).
  static bool NormalState() { return petloom::NormalState::IsNormal(); }

  // --- LevelEndgame ---
  engine::Transform& LandTransform() override;
  void InitEndgame(LevelRunner& runner) override;
  void PreStartEndgame() override;

  void StartEndgame();
  void UnlockLand2() { UnlockLand(2); }
  void UnlockLand3() { UnlockLand(3); }
  void UnlockLand4() { UnlockLand(4); }
  void UnlockLand5() { UnlockLand(5); }
  void UnlockLand(int island);
  void StartInpectHighGround();
  void FinishEndgameEvent();
  // The complete button: finishes like the finish area, once.
  void OnCompleteButton();
  void ClaimEndgame();
  void ClaimX3Endgame();
  void ShowMapPopup();

  // The payments after their advert (the claims call these; so may tests).
  void PayClaim();
  void PayX3Claim();

  bool InVisit() const { return inVisit_; }
  bool Finished() const { return finished_; }
  bool Claimed() const { return claimed_; }
  bool Arriving() const { return arriving_; }
  PlayerController* Runner() const { return runner_.get(); }
  EndgameHUDController* Hud() const { return _hud.get(); }
  EndgameLand* Land(int island) const;  // 1..5
  EndgameSafariLand* Safari() const { return safari_.get(); }
  EndgameTutorials* Tutorials() const { return tutorials_.get(); }
  PetFollowNestController* FollowNest() const { return followNest_.get(); }
  engine::VirtualCamera* EndgameCamera() const { return endgameCamera_.get(); }
  engine::VirtualCamera* LandCamera(int island) const;  // 2..5
  engine::VirtualCamera* InspectCamera() const { return inspectCamera_.get(); }
  engine::GameObject* EntryPoint() const { return entryPoint_.get(); }

  void onDestroy() override;

 private:
  static bool IslandUnlocked(int island);
  // After the money is stored: both claims off, the coins fly, the restart follows.
  void Pay(int coins, engine::Button* from);
  void SetCamera(engine::VirtualCamera* cam, bool on);

  engine::Ref<engine::GameObject> entryPoint_;
  float transactionTime_ = 1.5f;
  engine::Ref<engine::VirtualCamera> endgameCamera_;
  std::array<engine::Ref<engine::VirtualCamera>, 4> landCameras_{};
  engine::Ref<engine::VirtualCamera> inspectCamera_;
  engine::Ref<EndgameHUDController> _hud;
  std::array<engine::Ref<EndgameLand>, 5> lands_{};
  engine::Ref<EndgameSafariLand> safari_;
  engine::Ref<PetFollowNestController> followNest_;
  InstantUpgradePopup* instantPopup_ = nullptr;  // built with the land, lives as long as it
  EggUnlockPopup* eggPopup_ = nullptr;
  std::array<engine::Ref<engine::GameObject>, 3> confetti_{};  // finish, arrival 1, arrival 2
  engine::Ref<EndgamePlayerMovement> movement_;
  engine::Ref<EndgameTutorials> tutorials_;
  std::array<engine::Ref<EndgamePetNestController>, 5> nests_{};
  EndgamePetNestController* Nests(int island) const;
  engine::Ref<PlayerController> runner_;

  bool arriving_ = false;
  bool inVisit_ = false;
  bool finished_ = false;
  bool claimed_ = false;
  bool claimPending_ = false;
  NormalState::Block finishBlock_ = 0;
  unsigned levelSerial_ = 0;  // one per build
  engine::CallHandle panelCall_, restartCall_, highGroundCall_, retryCall_;
  std::array<int, 5> hooks_{};
};

}  // namespace petloom
