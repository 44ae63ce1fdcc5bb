/*
 * Counts the shown number towards the stored wallet total and flies pooled coin icons into the
 * counter. A claim enters through LaunchCoins, each coin becomes an entry in flights_, and
 * update() moves the flights first and the count second. A flight carries no amount: its landing
 * just calls UpdateMoneySlowly, which measures the gap between Wallet::Coin() and the display
 * afresh. When no coin can fly, the count starts at once instead.
 */
#include "game/meta/money_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/core/object_pools.h"
#include "game/core/pool_item.h"
#include "game/data/wallet.h"

namespace petloom {

namespace {

constexpr float kPi = 3.14159265f;
// Hops in one burst jump: the sine passes through this many half turns, so the hop height is zero
// at the start, between hops and at the end.
constexpr int kBurstBounces = 2;
// Tuning values are decimals that floats cannot hold exactly (0.05 x 1000 reads as a
// hair above 50): this much is not worth a whole extra unit per step.
constexpr double kStepSlack = 1e-4;

}  // namespace

// The timings are copied once, so a later change to the settings object does not reach this panel.
MoneyPanel::MoneyPanel(const Parts& parts, const MainHudSettings& s)
    : jumpPowerInterval(s.jumpPowerMin, s.jumpPowerMax),
      timeMove(s.timeMove),
      timeJump(s.timeJump),
      targetUpdateSecond(s.targetUpdateSecond),
      timeUpdateSecond(s.timeUpdateSecond),
      coinHolder_(&parts.coinHolder),
      coinText_(&parts.coinText),
      targetMoneyTrans_(&parts.targetMoneyTrans),
      fakeMoneyHolder_(&parts.fakeMoneyHolder),
      testMoneyPosition_(&parts.testMoneyPosition),
      uiEffectPool_(parts.uiEffectPool) {
  // Every coin a full pool can have out at once, and a little more, so that launching
  // a claim never grows the list.
  flights_.reserve(2 * kMaxCoinsPerClaim);
}

// Drops a running count but leaves coins in the air. When they land, the gap is zero unless the
// wallet has changed, and the count they start ends in its first step.
void MoneyPanel::Init() {
  if (engine::GameObject* holder = coinHolder_.get()) holder->setActive(true);
  _isUpdatingMoney = false;
  _moneyAddPerUpdate = 0;
  UpdateMoneyInstantly();
}

// A running count is not stopped here; its next CountStep finds the display equal to the wallet
// and clears the flag.
void MoneyPanel::UpdateMoneyInstantly() {
  _currentMoneyDisplay = Wallet::Coin();
  WriteText();
}

// While a count runs, only the step size changes and the rhythm stays. With 0.05 s steps over 1 s,
// a gap of 1000 gives steps of 50; a call when 500 remain sets 25, so the rest takes a full second
// again.
void MoneyPanel::UpdateMoneySlowly() {
  const std::int64_t gap = static_cast<std::int64_t>(Wallet::Coin()) - _currentMoneyDisplay;
  const double span = targetUpdateSecond > 0.0f ? targetUpdateSecond : 1.0f;
  const double raw = static_cast<double>(timeUpdateSecond) * static_cast<double>(gap < 0 ? -gap : gap) / span;
  // A gap of 7 gives 0.35 here and is raised to 1. A gap of 0 also gives 1, and CountStep then
  // stops before adding it.
  const std::int64_t size = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(raw - kStepSlack)));
  // Capped while still 64-bit, before the narrowing to int.
  _moneyAddPerUpdate = static_cast<int>(std::min<std::int64_t>(size, Wallet::kMax)) * (gap < 0 ? -1 : 1);
  if (_isUpdatingMoney) return;
  _isUpdatingMoney = true;
  CountStep();
  nextStepIn_ = timeUpdateSecond;
}

void MoneyPanel::CountStep() {
  const int stored = Wallet::Coin();
  if (_currentMoneyDisplay == stored) {
    _isUpdatingMoney = false;
    return;
  }
  std::int64_t next = static_cast<std::int64_t>(_currentMoneyDisplay) + _moneyAddPerUpdate;
  // Either branch ends exactly on the wallet total, even if it crossed the display during the
  // count: counting up by 50 at 300 with the wallet now at 200 lands on 200.
  if (_moneyAddPerUpdate >= 0) next = std::clamp<std::int64_t>(next, 0, stored);
  else next = std::max<std::int64_t>(next, stored);
  _currentMoneyDisplay = static_cast<int>(next);
  WriteText();
}

void MoneyPanel::WriteText() {
  engine::Text* t = coinText_.get();
  if (!t) return;
  char buf[16];
  // An int needs at most 11 characters, so 16 always hold it, and the length is passed on without
  // a terminator.
  const auto r = fmt::format_to_n(buf, sizeof buf, "{}", _currentMoneyDisplay);
  t->setText(std::string_view(buf, r.size));
}

void MoneyPanel::UpdateMoneyFromField(engine::vec3 worldPosition) {
  engine::vec2 px(0.0f);
  const engine::Camera* cam = engine::Camera::main();
  if (cam) {
    const engine::vec3 s = cam->worldToScreenPoint(worldPosition);
    px = engine::vec2(s.x, s.y);
  }
  if (!cam || !LaunchCoin(px, false)) UpdateMoneySlowly();
}

void MoneyPanel::ClaimMoneyFromUI(int moneyAmmount, engine::vec2 pos2D) { LaunchCoins(moneyAmmount, pos2D, true); }

void MoneyPanel::ClaimMoneyFromField(int moneyAmmount, engine::vec3 worldPosition) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    UpdateMoneySlowly();
    return;
  }
  const engine::vec3 s = cam->worldToScreenPoint(worldPosition);
  LaunchCoins(moneyAmmount, engine::vec2(s.x, s.y), true);
}

// A count of zero or less skips the loop and falls through to the plain count.
void MoneyPanel::LaunchCoins(int count, engine::vec2 screenPx, bool burst) {
  int flown = 0;
  for (int i = 0; i < std::min(count, kMaxCoinsPerClaim); ++i) flown += LaunchCoin(screenPx, burst) ? 1 : 0;
  if (flown == 0) UpdateMoneySlowly();
}

// Returns false when no icon could be sent, and the caller must then start the count itself, or
// the display would stay behind.
bool MoneyPanel::LaunchCoin(engine::vec2 screenPx, bool burst) {
  UIEffectPool* pool = uiEffectPool_.get();
  engine::RectNode* holder = fakeMoneyHolder_.get();
  if (!pool || !holder) return false;
  PoolItem* item = pool->GetItemFromPool(UIEffectType::Money);
  if (!item) return false;
  // A recycling pool may hand back a coin still in the air: that one counts as landed.
  for (std::size_t i = 0; i < flights_.size(); ++i) {
    if (flights_[i].coin.get() != item) continue;
    flights_.erase(flights_.begin() + static_cast<std::ptrdiff_t>(i));
    // The erased flight can no longer land, so its count is started here.
    UpdateMoneySlowly();
    break;
  }
  if (item->IsInUsed()) item->ReturnItemToPool();
  item->GetItemFromPool(&holder->gameObject());
  auto* node = item->gameObject().getComponent<engine::RectNode>();
  if (!node) {
    item->ReturnItemToPool();
    return false;
  }
  // Anchored to the holder's centre, because HolderPoint gives positions relative to that centre.
  node->anchorMin = node->anchorMax = engine::vec2(0.5f);
  item->gameObject().transform().setLocalScale(engine::vec3(1.0f));
  Flight f;
  f.coin.reset(item);
  f.node = node;
  f.from = HolderPoint(screenPx);
  f.jumps = burst;
  if (burst) {
    engine::Rng& rng = engine::Rng::visual();
    engine::vec2 anchor = f.from;
    if (engine::RectNode* landing = testMoneyPosition_.get()) anchor = HolderPoint(landing->screenCenter());
    f.land = anchor + engine::vec2(static_cast<float>(rng.range(-300, 300)), static_cast<float>(rng.range(-100, 100)));
    f.height = rng.range(jumpPowerInterval.x, jumpPowerInterval.y);
  } else {
    f.land = f.from;
  }
  // The second leg starts where the jump ends. A single coin has land equal to from and no jump
  // time, so it flies straight from its start.
  f.flyFrom = f.land;
  node->anchoredPosition = f.from;
  flights_.push_back(f);
  return true;
}

engine::vec2 MoneyPanel::HolderPoint(engine::vec2 screenPx) const {
  const engine::RectNode* holder = fakeMoneyHolder_.get();
  if (!holder) return screenPx;
  const engine::Canvas* canvas = holder->canvas();
  const float scale = canvas ? canvas->rootScale() : 1.0f;
  // At a root scale of 2, pixel (1080, 1920) becomes (540, 960), which is (0, 0) in a holder whose
  // rect is centred there.
  const engine::vec2 canvasPoint = scale > 0.0f ? screenPx / scale : screenPx;
  return canvasPoint - holder->rect().center();
}

engine::vec2 MoneyPanel::TargetPoint() const {
  const engine::RectNode* target = targetMoneyTrans_.get();
  return target ? HolderPoint(target->screenCenter()) : engine::vec2(0.0f);
}

// Moves each coin and closes the gaps left by finished ones in place. The target is read again
// each frame, so coins follow a counter that moves.
void MoneyPanel::StepFlights(float dt) {
  if (flights_.empty()) return;
  const engine::vec2 target = TargetPoint();
  const engine::Ease ease = engine::defaultEase();
  std::size_t kept = 0;
  int landed = 0;
  for (std::size_t i = 0; i < flights_.size(); ++i) {
    Flight& f = flights_[i];
    PoolItem* coin = f.coin.get();
    // Dropped without a landing, so this coin starts no count.
    if (!coin || !coin->IsInUsed()) continue;  // taken back by its pool (a restart)
    f.elapsed += dt;
    const float jumpTime = f.jumps ? timeJump : 0.0f;
    if (f.elapsed < jumpTime) {
      const float t = f.elapsed / jumpTime;
      const float e = engine::evaluateEase(ease, t);
      // The second hop is lower: with a height of 200 the bump is 175 at t = 0.25 and 125 at t =
      // 0.75. A jump time of zero never gets here, so the division above is sound.
      const float bump = f.height * std::fabs(std::sin(kPi * kBurstBounces * t)) * (1.0f - t * 0.5f);
      f.node->anchoredPosition = f.from + (f.land - f.from) * e + engine::vec2(0.0f, bump);
    } else if (f.elapsed < jumpTime + timeMove) {
      const float t = (f.elapsed - jumpTime) / timeMove;
      f.node->anchoredPosition = f.flyFrom + (target - f.flyFrom) * engine::evaluateEase(ease, t);
    } else {
      f.node->anchoredPosition = target;
      coin->ReturnItemToPool();
      ++landed;
      continue;
    }
    if (kept != i) flights_[kept] = f;
    ++kept;
  }
  flights_.resize(kept);
  for (int i = 0; i < landed; ++i) UpdateMoneySlowly();
}

void MoneyPanel::update() {
  const float dt = engine::Time::deltaTime();
  StepFlights(dt);
  if (!_isUpdatingMoney) return;
  nextStepIn_ -= dt;
  const float interval = timeUpdateSecond > 0.0f ? timeUpdateSecond : 0.05f;
  // A slow frame catches up: with 0.05 s left and a frame of 0.12 s, two steps run and 0.03 s
  // remains. The fallback interval keeps a zero setting from running the whole count in one frame.
  while (_isUpdatingMoney && nextStepIn_ <= 1e-6f) {
    CountStep();
    nextStepIn_ += interval;
  }
}

// Coins still in the air go back to the pool, since nothing would move or return them afterwards.
void MoneyPanel::onDestroy() {
  for (Flight& f : flights_)
    if (PoolItem* coin = f.coin.get()) coin->ReturnItemToPool();
  flights_.clear();
}

}  // namespace petloom
