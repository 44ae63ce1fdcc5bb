#pragma once
// Moves the runner forward along its queue of road paths: the front path is run at
// the current speed; reaching its end drops it (the surplus distance is not carried
// over) and reports the module; an empty queue reports the level once.
#include <functional>
#include <span>
#include <vector>

#include "engine/path/end_of_path.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SplinePath;
}

namespace petloom {

class PlayerFollowPath : public engine::Component {
 public:
  using Callback = std::function<void()>;

  engine::EndOfPath endOfPathInstruction = engine::EndOfPath::Stop;
  float stunStep = 10.0f;    // units per second while stunned
  float normalStep = 20.0f;  // units per second

  PlayerFollowPath();

  // Copies the path list, starts at `startFraction` of the first path's length.
  void Init(std::span<engine::SplinePath* const> paths, Callback onCompleteModule, Callback onCompleteLevel,
            float startFraction);
  void StartMoving();
  void StopMoving();
  void SetRunNormal();
  void SetRunStun();
  void AddNewdPath(engine::SplinePath* path);

  float CurrentStep() const { return _currentStep; }
  bool IsMoving() const { return _isMoving; }
  float DistanceTravelled() const { return _distanceTravelled; }
  std::size_t PathCount() const { return paths.size(); }
  engine::SplinePath* FrontPath() const;
  // Puts the runner at the current distance of the front path (no-op without one).
  void PlaceOnPath();

  void update() override;
  // One step of forward movement over dt seconds.
  void MoveFollowPath(float dt);

 private:
  // Negative, zero or non-finite speeds are reported once and replaced by the defaults.
  void CheckSteps();
  void DropDeadFront();

  std::vector<engine::Ref<engine::SplinePath>> paths;
  float _currentStep = 20.0f;
  bool _isMoving = false;
  float _distanceTravelled = 0.0f;
  Callback _onCompleteModule;
  Callback _onCompleteLevel;
  bool warnedNormal_ = false, warnedStun_ = false;
};

}  // namespace petloom
