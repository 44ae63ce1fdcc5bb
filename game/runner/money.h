#pragma once
// Money on the road. Its trigger hands it to the collector it touches (the runner, or
// the cart magnet's volume, which lets it lie), and the collector decides: the runner
// calls CollectMoney at once or, while magnetised, MagneticMoneyToCart. The coin only
// does what it is told, once; it never looks back at its own state to guess what
// happened.
// Taking the money goes through the wallet, which stores the coins first and then
// tells the display to count up; the coin's sound follows.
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
  // stored coins and raises HUDEvent UpdateMoneySlowly (both through the wallet), pops
  // the EatMoney effect, then raises collideMoney.
  void CollectMoney();
  // The copy is already under the cart's layer holder: trigger off and collideMoney
  // raised now, as the runner touches it; then a flight to the local `position` over
  // 0.3 s and, on arrival, the money taken as CollectMoney takes it, without a second
  // sound. Its module no longer holds it, so the copy goes back to its pool right after.
  void MagneticMoneyToCart(engine::vec3 position);
  bool IsFlying() const { return _moveTweener.isPlaying(); }

  void awake() override;
  void onEnable() override;
  void ReturnItemToPool() override;
  void onDestroy() override;

 private:
  void EnsureHook();
  void OnMoneyContact(engine::Volume& other);
  // Hides the copy, stores the money and shows it, pops the effect.
  void TakeMoney();

  engine::Tween _moveTweener;
  engine::Volume* hooked_ = nullptr;
  // Set by the first CollectMoney or MagneticMoneyToCart, cleared when the copy is
  // shown again: a spent coin ignores both and every contact.
  bool spent_ = false;
};

}  // namespace petloom
