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
  if (!v || v == _hooked) return;
  _hooked = v;
  engine::Ref<Money> self(this);
  v->onEnter([self](engine::Volume&, engine::Volume& other) {
    if (Money* m = self.get()) m->OnMoneyContact(other);
  });
}

void Money::onEnable() {
  EnsureHook();
  if (engine::Volume* v = moneyCollider.get()) v->setEnabled(true);
}

void Money::OnMoneyContact(engine::Volume& other) {
  if (!gameObject().activeInHierarchy()) return;
  IMoneyInteracable* collector = engine::findInParents<IMoneyInteracable>(other);
  if (!collector) return;
  collector->OnCollideWithMoney(*this);
  // The coin sound goes with a collection: a collector that lets the money lie (the
  // magnet volume) makes no sound. Deliberately once per coin, not once per volume it touches.
  const engine::Volume* v = moneyCollider.get();
  if (!gameObject().activeInHierarchy() || !v || !v->enabled()) AdvancedObserver::TriggerEvent(collideMoney);
}

void Money::CollectMoney() {
  gameObject().setActive(false);
  Wallet::AddCoin(money);
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
  const engine::GameObject* model = moneyModel.get();
  RoadPickupEffects::Play(EffectType::EatMoney, model ? model->transform().position() : transform().position());
}

void Money::MagneticMoneyToCart(engine::vec3 position) {
  if (engine::Volume* v = moneyCollider.get()) v->setEnabled(false);
  _moveTweener.kill();
  _moveTweener = engine::tw::moveLocal(gameObject(), position, kMagneticFlightTime).onComplete([this] {
    _moveTweener = engine::Tween{};
    CollectMoney();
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
