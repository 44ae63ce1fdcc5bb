/*
 * Counts a touched key once by using the object's active state as its spent flag.
 */
#include "game/runner/road_items/key.h"

#include "engine/scene/game_object.h"
#include "game/core/advanced_observer.h"
#include "game/data/wallet.h"
#include "game/runner/road_items/road_pickup_effects.h"

namespace petloom {

// Making the shared effects here means the first pickup finds them ready, since Play creates no
// copies.
void Key::awake() { RoadPickupEffects::Ensure(gameObject().world()); }

void Key::OnCollideWithPlayerCart(PlayerController&) {
  if (!gameObject().activeInHierarchy()) return;
  Wallet::AddKeys(1);
  AdvancedObserver::TriggerEvent(_hudEvent);
  const engine::GameObject* model = keyModel.get();
  RoadPickupEffects::Play(EffectType::EatKey, model ? model->transform().position() : transform().position());
  gameObject().setActive(false);
}

}  // namespace petloom
