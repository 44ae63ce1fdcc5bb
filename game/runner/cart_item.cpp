/*
 * Moves one pooled copy between road, cart and pool. A touch on the road is passed to a collector,
 * AddToCart and AddToCartInstant seat the item, and it leaves by flying off, by being taken or by
 * a direct reset. isInCart mutes contacts while the item is seated, and a running jump is killed
 * before a new one starts.
 */
#include "game/runner/cart_item.h"

#include "engine/fx/particle_effect.h"
#include "engine/physics/contact_lookup.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/object_pools.h"
#include "game/runner/contact_interfaces.h"

namespace petloom {

DynamicObjectType CartItem::PoolKeyOf(CartItemType type) {
  switch (type) {
    case CartItemType::Meat:
      return DynamicObjectType::Meat;
    case CartItemType::Pig:
      return DynamicObjectType::Pig;
    case CartItemType::Fish:
      return DynamicObjectType::Fish;
    case CartItemType::HealthPiece:
      return DynamicObjectType::HealthPiece;
    case CartItemType::AttackPiece:
      return DynamicObjectType::AttackPiece;
  }
  // A type not matched above falls back to the Meat pool.
  return DynamicObjectType::Meat;
}

void CartItem::WireFruitCollider(engine::Volume& volume) {
  fruitCollider.reset(&volume);
  // The callback holds a handle and checks it, so a contact that arrives after the item is gone
  // does nothing.
  engine::Ref<CartItem> self(this);
  volume.onEnter([self](engine::Volume&, engine::Volume& other) {
    if (auto* item = self.get()) item->OnFruitContact(other);
  });
}

void CartItem::onDestroy() {
  // The landing callback uses this item, so the tweens must stop before it goes away.
  jumpSequence_.kill();
  _pop.kill();
  PoolItem::onDestroy();
}

void CartItem::GetItemFromPool(engine::GameObject* newParent) {
  // A copy already in use keeps its generation and its listener.
  if (IsInUsed()) return;
  ++roadGeneration_;
  onLeftRoad = nullptr;
  PoolItem::GetItemFromPool(newParent);
}

void CartItem::ReturnItemToPool() {
  if (!IsInUsed()) return;
  // Stopping the tweens first keeps them from moving a copy that is back in the pool.
  jumpSequence_.kill();
  _pop.kill();
  isInCart = false;
  onLeftRoad = nullptr;
  PoolItem::ReturnItemToPool();
}

void CartItem::ShowRoadLook(bool road) {
  if (auto* o = foodOnRoadModel.get()) o->setActive(road);
  if (auto* o = foodInCartModel.get()) o->setActive(!road);
}

void CartItem::InitOnRoad() {
  isInCart = false;
  if (auto* v = fruitCollider.get()) v->setEnabled(true);
  ShowRoadLook(true);
}

void CartItem::OnFruitContact(engine::Volume& other) {
  if (isInCart || !gameObject().activeInHierarchy()) return;
  ICartItemInteracable* collector = engine::findInParents<ICartItemInteracable>(other);
  if (!collector) return;
  AdvancedObserver::TriggerEvent(collideFood);
  collector->OnCollideWithFruit(*this);
}

void CartItem::PlayEatEffect() {
  const engine::vec3 at =
      foodOnRoadModel.get() ? foodOnRoadModel->transform().position() : transform().position();
  // A missing pool, or one that hands out nothing, leads on to the item's own burst.
  if (SingletonEffectPool::HasInstance()) {
    if (PoolItem* fx = SingletonEffectPool::Instance()->GetItemFromPool(EffectType::EatItem)) {
      fx->GetItemFromPool(nullptr);
      fx->transform().setPosition(at);
      return;
    }
  }
  if (auto* burst = eatBurst.get()) {
    burst->transform().setPosition(at);
    burst->restart();
  }
}

void CartItem::LeaveRoad() {
  // Raised before the listener runs, so the listener already sees the new generation.
  ++roadGeneration_;
  if (onLeftRoad) {
    // Moved out and cleared before the call, so it fires once and may set onLeftRoad anew without
    // destroying the function that is running.
    auto notify = std::move(onLeftRoad);
    onLeftRoad = nullptr;
    notify(*this);
  }
}

void CartItem::EnterCart(engine::GameObject& holder) {
  // Read before isInCart changes, so an item that is already seated does not leave the road a
  // second time.
  const bool fromRoad = !isInCart;
  gameObject().setParent(&holder, true);
  if (auto* v = fruitCollider.get()) v->setEnabled(false);
  ShowRoadLook(false);
  isInCart = true;
  if (fromRoad) LeaveRoad();
  jumpSequence_.kill();
  _pop.kill();
}

void CartItem::AddToCart(engine::GameObject& holder, engine::GameObject& fruitPos) {
  PlayEatEffect();
  EnterCart(holder);
  transform().setLocalScale(engine::vec3(1.0f));
  engine::GameObject& self = gameObject();
  jumpSequence_ = engine::tw::jump(self, fruitPos.transform().localPosition(), kFlightPower, 1, kAddFlightTime, true)
                      .onComplete([this] {
                        // Squash on landing, then pop back to size.
                        transform().setLocalScale(engine::vec3(1.0f));
                        _pop = engine::tw::punchScale(gameObject(), engine::vec3(0.45f, -0.35f, 0.45f), 0.3f, 6, 0.6f);
                      });
}

void CartItem::AddToCartInstant(engine::GameObject& holder, engine::GameObject& fruitPos) {
  EnterCart(holder);
  // The slot's local position is copied as it stands, so slot and item line up only if the slot's
  // parent is the holder too.
  transform().setLocalPosition(fruitPos.transform().localPosition());
  transform().setLocalRotation(engine::quat(1, 0, 0, 0));
  transform().setLocalScale(engine::vec3(1.0f));
}

// The pickup volume stays disabled from EnterCart, so an item knocked off the cart is not
// collected in flight; InitOnRoad enables it again.
void CartItem::FlyOff(engine::vec3 worldTarget) {
  gameObject().setParent(nullptr, true);
  ShowRoadLook(true);
  isInCart = false;
  jumpSequence_.kill();
  _pop.kill();
  transform().setLocalScale(engine::vec3(1.0f));
  jumpSequence_ = engine::tw::jump(gameObject(), worldTarget, kFlightPower, 1, kRemoveFlightTime, false);
  // The delay of 0.6 outlasts the flight of 0.5, so the item arrives before it returns to the
  // pool.
  BehaviourExtension::CallWithDelayTime(*this, kRemoveReturnDelay, [this] { ReturnItemToPool(); });
}

void CartItem::RemoveFromCart() {
  // The target lies toward negative world z: an item at z 25 flies to z 15 with x and y unchanged.
  FlyOff(transform().position() - engine::vec3(0, 0, 1) * kKnockBackDistance);
}

void CartItem::RemoveFromCart(engine::vec3 removePos) { FlyOff(removePos); }

void CartItem::ResetFromCart() {
  isInCart = false;
  ReturnItemToPool();
}

// Only detaches the item, which stays out of its pool; whoever took it must pass it on, for
// example to FeedToDragon.
void CartItem::TakenFromCart() {
  gameObject().setParent(nullptr, true);
  isInCart = false;
}

void CartItem::FeedToDragon(engine::GameObject& mouthTransform) {
  isInCart = false;
  jumpSequence_.kill();
  // The mouth's position is read once, so the flight does not follow a mouth that moves.
  jumpSequence_ = engine::tw::jump(gameObject(), mouthTransform.transform().position(), kFlightPower, 1,
                                   kFeedFlightTime, false);
  BehaviourExtension::CallWithDelayTime(*this, kFeedFlightTime, [this] { ReturnItemToPool(); });
}

}  // namespace petloom
