/*
 * Times a pooled effect: each activation schedules one call that stores it, then hides it.
 */
#include "game/battle/pokemon_normal_skill.h"

#include "engine/scene/game_object.h"
#include "game/core/behaviour_extension.h"

namespace petloom {

void PokemonNormalSkill::onEnable() {
  BehaviourExtension::CallWithDelayTime(*this, lifeTime, [this] {
    if (store_) store_(*this);
    gameObject().setActive(false);
  });
}

}  // namespace petloom
