#pragma once
// Money on the road. A collector (the runner) that its trigger touches takes it:
// at once, or, while the runner is magnetised, after a 0.3 s flight into the cart.
// Collecting stores the coins first and then tells the display to count up.
#include <cstdint>

#include "engine/math/types.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/core/game_events.h"
#include "game/core/pool_item.h"

namespace engine {
class GameObject;
class Volume;
}  // namespace engine

namespace petloom {

class Money : public PoolItem {
 public:
  static constexpr float kMagneticFlightTime = 0.3f;

  AudioMainEvent collideMoney{AudioMainEventType::EatCoin, true};
  engine::Ref<engine::GameObject> moneyModel;
  std::int32_t money = 1;
  engine::Ref<engine::Volume> moneyCollider;

  // Hides the copy (it stays taken until its module is cleared), adds `money` to the
  // stored coins, raises HUDEvent UpdateMoneySlowly and pops the EatMoney effect.
  void CollectMoney();
  // The copy is already under the cart's layer holder: trigger off, fly to the local
  // `position` over 0.3 s, collect on arrival. Its module no longer holds it, so the
  // copy goes back to its pool right after.
  void MagneticMoneyToCart(engine::vec3 position);
  bool IsFlying() const { return _moveTweener.isPlaying(); }

  void awake() override;
  void onEnable() override;
  void ReturnItemToPool() override;
  void onDestroy() override;

 private:
  void EnsureHook();
  void OnMoneyContact(engine::Volume& other);

  engine::Tween _moveTweener;
  engine::Volume* _hooked = nullptr;
};

}  // namespace petloom
