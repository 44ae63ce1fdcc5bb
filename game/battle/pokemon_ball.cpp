/*
 * Runs one throw from launch to storage as a chain of callbacks: the jump's end bursts the ball
 * and reports the landing, and a delayed call then stores the object.
 */
#include "game/battle/pokemon_ball.h"

#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/core/behaviour_extension.h"

namespace petloom {

void PokemonBall::Throw(engine::vec3 from, bool isPlayer, int id, int level) {
  // The last landing hid the model, so a reused ball has to show it again.
  parts_.ball.setActive(true);
  gameObject().setActive(true);
  transform().setPosition(from);
  transform().setLocalScale(engine::vec3(0.0f));
  inFlight_ = true;
  isPlayer_ = isPlayer;
  id_ = id;
  level_ = level;
  engine::tw::scale(gameObject(), 1.0f, 0.5f).ease(engine::Ease::Linear);
  const engine::vec3 to = parts_.standPoint(isPlayer) + engine::vec3(0.0f, 5.0f, 0.0f);
  engine::tw::jump(gameObject(), to, 0.5f, 1, 0.65f).ease(engine::Ease::Linear).onComplete([this] {
    inFlight_ = false;
    // Only the model goes; the object itself stays active until it is stored.
    parts_.ball.setActive(false);
    if (parts_.boomFx) parts_.boomFx->restart();
    if (parts_.onLanded) parts_.onLanded(isPlayer_, id_, level_);
    BehaviourExtension::CallWithDelayTime(*this, 3.0f, [this] {
      if (parts_.store) parts_.store(*this);
      gameObject().setActive(false);
    });
  });
}

}  // namespace petloom
