#pragma once
// A pet not yet owned that roams a land, walking its waypoints (PetFollowPath). The
// cart touching it starts a battle for it: against the pet itself, or for a
// legendary pet against its trainer (given to the battle as a nest record of its
// own that names the trainer and the pet).
//   Shown from the start of the visit while it is locked and is not the pet chosen
//   first (FirstMonsterId); hidden at the finish and once won.
//   The touch is ignored while a fight for it is unsettled and while the land is
//   not in its normal state (an area counting down, a celebration, the finish).
//   Win: the money counter catches up, the pet hides, it is unlocked and saved at
//   once (the player earned it; a close right after keeps it), then the on-win
//   callback runs. A win for a pet already owned pays nothing again.
//   Lose or no result: it can be challenged again 1 s later.
// Walking: at a waypoint (squared distance at most 0.2) it waits, with "Run" off;
// when the wait is out it faces the next waypoint (height ignored) and walks there in
// a straight line at the path's speed with "Run" on. The walk is stepped here, each
// frame, with no tween and no allocation.
#include <functional>
#include <memory>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace petloom {

class PetFollowPath;
class PetSO;
class TrainerSO;

class PetFollowUnacquire : public engine::Component, public IPlayerCartInteracable {
 public:
  static constexpr float ARRIVED_DISTANCE_SQR = 0.2f;
  static constexpr float RECHALLENGE_DELAY = 1.0f;
  static constexpr const char* RUN_PARAM = "Run";
  using WinCallback = std::function<void(PetSO&)>;

  struct Links {
    std::shared_ptr<PetSO> petSO;
    bool isLegendPoke = false;
    std::shared_ptr<TrainerSO> trainerSO;  // the trainer of a legendary pet
    PetFollowPath* path = nullptr;         // none: it stands still
  };
  void Connect(Links links);

  void Init(WinCallback onPetWin);
  void OnStartEndgame();
  void OnFinishEndgame();
  // The three outcomes of its battle.
  void OnWinPet();
  void OnLosePet();
  void OnNonePet();

  void OnCollideWithPlayerCart(PlayerController& cart) override;

  PetSO* Pet() const { return petSO_.get(); }
  PetFollowPath* Path() const { return path_.get(); }
  bool IsLegend() const { return isLegendPoke_; }
  TrainerSO* Trainer() const { return trainerSO_.get(); }
  bool FightUnsettled() const { return _justCompleteFighting; }
  bool Walking() const { return moving_; }
  float WaitLeft() const { return waitingTime_; }

  void update() override;
  void onDestroy() override;

 private:
  void Hide();
  void SetRun(bool on);
  void WalkTo(engine::vec3 target);
  void SettleLater();

  std::shared_ptr<PetSO> petSO_;
  bool isLegendPoke_ = false;
  std::shared_ptr<TrainerSO> trainerSO_;
  engine::Ref<PetFollowPath> path_;
  WinCallback _onWinPet;
  bool _justCompleteFighting = false;
  engine::Ref<engine::Animator> animator_;
  int runShown_ = -1;  // the "Run" value last given, -1 before the first
  float waitingTime_ = 0.0f;
  bool moving_ = false;
  engine::vec3 from_{0.0f}, to_{0.0f};
  float moveTime_ = 0.0f, moved_ = 0.0f;
  engine::CallHandle settleCall_;
};

}  // namespace petloom
