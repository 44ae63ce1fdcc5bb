#include "game/runner/money.h"

#include "engine/physics/contact_lookup.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/core/advanced_observer.h"
#include "game/data/wallet.h"
#include "game/runner/contact_interfaces.h"
#include "game/runner/road_items/road_pickup_effects.h"

namespace petloom {

void Money::awake() {
  EnsureHook();
  RoadPickupEffects::Ensure(gameObject().world());
}

void Money::EnsureHook() {
  engine::Volume* v = moneyCollider.get();
  if (!v || v == hooked_) return;
  hooked_ = v;
  engine::Ref<Money> self(this);
  v->onEnter([self](engine::Volume&, engine::Volume& other) {
    if (Money* m = self.get()) m->OnMoneyContact(other);
  });
}

void Money::onEnable() {
  spent_ = false;
  EnsureHook();
  if (engine::Volume* v = moneyCollider.get()) v->setEnabled(true);
}

void Money::OnMoneyContact(engine::Volume& other) {
  // Spent (taken, or flying into the cart), it answers no further contact, even one
  // reported in the same step by another of the runner's volumes.
  if (!gameObject().activeInHierarchy() || spent_) return;
  // The collector does what a collection needs, the sound included. Deliberately one
  // sound per coin, not one per volume it touches: a collector that lets the money lie
  // (the magnet volume) makes none.
  if (IMoneyInteracable* collector = engine::findInParents<IMoneyInteracable>(other))
    collector->OnCollideWithMoney(*this);
}

void Money::TakeMoney() {
  gameObject().setActive(false);
  Wallet::AddCoinAndShow(money, HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
  const engine::GameObject* model = moneyModel.get();
  RoadPickupEffects::Play(EffectType::EatMoney, model ? model->transform().position() : transform().position());
}

void Money::CollectMoney() {
  if (spent_) return;  // a coin pays once
  spent_ = true;
  TakeMoney();
  AdvancedObserver::TriggerEvent(collideMoney);
}

void Money::MagneticMoneyToCart(engine::vec3 position) {
  if (spent_) return;
  spent_ = true;
  if (engine::Volume* v = moneyCollider.get()) v->setEnabled(false);
  AdvancedObserver::TriggerEvent(collideMoney);
  _moveTweener.kill();
  _moveTweener = engine::tw::moveLocal(gameObject(), position, kMagneticFlightTime).onComplete([this] {
    _moveTweener = engine::Tween{};
    TakeMoney();
    ReturnItemToPool();
  });
}

void Money::ReturnItemToPool() {
  _moveTweener.kill();
  PoolItem::ReturnItemToPool();
}

void Money::onDestroy() {
  _moveTweener.kill();
  PoolItem::onDestroy();
}

}  // namespace petloom
