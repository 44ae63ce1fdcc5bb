#pragma once
// A pooled food item or upgrade piece: on the road it waits for a collector to touch
// it; in the cart it sits in a layer's slot; when knocked off it flies back and
// returns to its pool.
#include <cstdint>
#include <functional>

#include "engine/math/types.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/core/dynamic_object_type.h"
#include "game/core/game_events.h"
#include "game/core/pool_item.h"
#include "game/data/cart_item_type.h"
#include "game/runner/road_setup_hooks.h"

namespace engine {
class GameObject;
class ParticleEffect;
class Volume;
}  // namespace engine

namespace petloom {

class CartItem : public PoolItem, public RoadArmable {
 public:
  static constexpr float kFlightPower = 3.0f;
  static constexpr float kAddFlightTime = 0.3f;
  static constexpr float kRemoveFlightTime = 0.5f;
  static constexpr float kRemoveReturnDelay = 0.6f;
  static constexpr float kFeedFlightTime = 0.2f;
  static constexpr float kKnockBackDistance = 10.0f;

  AudioMainEvent collideFood{AudioMainEventType::EatFruit, true};
  CartItemType _currentItemType = CartItemType::Meat;
  engine::Ref<engine::GameObject> foodOnRoadModel;
  engine::Ref<engine::GameObject> foodInCartModel;
  // Burst played where the item is picked up when the scene has no effect pool.
  engine::Ref<engine::ParticleEffect> eatBurst;
  bool isInCart = false;

  // Told once when a collector takes this copy off the road (its module lets go of
  // it); cleared whenever the copy is taken from or given back to its pool.
  std::function<void(CartItem&)> onLeftRoad;

  // Gives the item its pickup volume and hooks it; the item's template calls this
  // once, as it builds the item.
  void WireFruitCollider(engine::Volume& volume);

  CartItemType CurrentItemType() const { return _currentItemType; }
  static DynamicObjectType PoolKeyOf(CartItemType type);
  // Bumped each time the copy is taken from its pool and each time it leaves the
  // road for the cart: a module that remembers the value at placing can tell that a
  // listed copy is no longer its own.
  std::uint32_t RoadGeneration() const { return roadGeneration_; }

  void InitOnRoad();
  // The module set-up re-arms placed copies through this.
  void ArmOnRoad(float) override { InitOnRoad(); }
  void AddToCart(engine::GameObject& holder, engine::GameObject& fruitPos);
  void AddToCartInstant(engine::GameObject& holder, engine::GameObject& fruitPos);
  void RemoveFromCart();
  void RemoveFromCart(engine::vec3 removePos);
  void ResetFromCart();
  void TakenFromCart();
  void FeedToDragon(engine::GameObject& mouthTransform);  // to a pet

  void GetItemFromPool(engine::GameObject* newParent = nullptr) override;
  void ReturnItemToPool() override;

  void onDestroy() override;

 private:
  void OnFruitContact(engine::Volume& other);
  void ShowRoadLook(bool road);
  void PlayEatEffect();
  void LeaveRoad();
  // Onto the cart holder: off the road, out of contacts, no flight or pop running.
  void EnterCart(engine::GameObject& holder);
  void FlyOff(engine::vec3 worldTarget);
  engine::Tween jumpSequence_;
  engine::Tween _pop;
  std::uint32_t roadGeneration_ = 0;
  engine::Ref<engine::Volume> fruitCollider;
};

}  // namespace petloom
