#pragma once
// The ball a trainer throws a monster in with: it grows while it flies in an arc to
// the side's stand point, bursts there, and the monster appears. 3 s later it goes
// back to the store.
#include <functional>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
class ParticleEffect;
}  // namespace engine

namespace petloom {

class PokemonBall : public engine::Component {
 public:
  struct Parts {
    engine::GameObject& ball;               // the ball's model
    engine::ParticleEffect* boomFx;         // optional
    // Where a side's monster stands.
    std::function<engine::vec3(bool isPlayer)> standPoint;
    // The ball burst: the monster comes out.
    std::function<void(bool isPlayer, int id, int level)> onLanded;
    std::function<void(PokemonBall&)> store;
  };
  explicit PokemonBall(Parts parts) : parts_(std::move(parts)) {}

  void Throw(engine::vec3 from, bool isPlayer, int id, int level);
  bool InFlight() const { return inFlight_; }
  bool ForPlayer() const { return isPlayer_; }

 private:
  Parts parts_;
  bool inFlight_ = false;
  // What the ball in flight carries (kept here so the landing call captures nothing else).
  bool isPlayer_ = false;
  int id_ = 0;
  int level_ = 0;
};

}  // namespace petloom
