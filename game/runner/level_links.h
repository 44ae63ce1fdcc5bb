#pragma once
// What level assembly needs from the runner, its following pet and the endgame
// land. The runner and the endgame controller implement these (or a small adapter
// forwards to them), so the track can be built and tested on its own.
#include <functional>
#include <vector>

namespace engine {
class SplinePath;
class Transform;
}  // namespace engine

namespace petloom {

class LevelRunner {
 public:
  virtual ~LevelRunner() = default;
  // Places the runner at 75 % of the first path and queues the paths; the
  // callbacks come back after each completed path and once when none is left.
  virtual void Init(const std::vector<engine::SplinePath*>& paths, std::function<void()> onCompleteModule,
                    std::function<void()> onCompleteLevel) = 0;
  // Appends a path to the queue (recycling).
  virtual void AddNewdPath(engine::SplinePath* path) = 0;
  // Empties the cart and gives back the worn item.
  virtual void Reset() = 0;
  // Starts running along the queue.
  virtual void StartRun() = 0;

  // The following pet, when the runner has one.
  virtual bool HasPetFollow() const = 0;
  virtual void PetDoAttack() = 0;
  virtual void PetDoMove() = 0;
  virtual void PetDoIdle() = 0;
};

class LevelEndgame {
 public:
  virtual ~LevelEndgame() = default;
  // The node that is placed after the track.
  virtual engine::Transform& LandTransform() = 0;
  virtual void InitEndgame(LevelRunner& runner) = 0;
  // The runner left the track: begin the arrival in the land.
  virtual void PreStartEndgame() = 0;
};

}  // namespace petloom
