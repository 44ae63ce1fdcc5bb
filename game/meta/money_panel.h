#pragma once
// The money counter of the main HUD and the coins that fly into it.
//
// The stored total (Wallet::Coin) is always written before the HUD hears of a
// change; this panel only catches the number shown up with it.
//   UpdateMoneyInstantly(): the display jumps to the stored total.
//   UpdateMoneySlowly():    gap = stored - shown; step = ceil(timeUpdateSecond x |gap| /
//                           targetUpdateSecond), at least 1, signed like the gap. A count
//                           already running keeps going with the new step; otherwise one
//                           starts: a step at once, then one every timeUpdateSecond of
//                           scaled time, until the display equals the stored total.
//                           Counting up never passes the stored total, counting down never
//                           goes below it.
//   ClaimMoneyFromUI(n, px) / ClaimMoneyFromField(n, world): n coin icons (not an amount
//                           of money) start at a screen point (a world point is projected
//                           once through the main camera), burst-jump to a random spot
//                           around the landing anchor in timeJump, then fly to the
//                           counter's icon in timeMove; each coin that lands goes back to
//                           its pool and runs the slow count, so the counter moves only
//                           once the first coin is in. A claim that flies no coin (n of 0,
//                           or no free icon) runs the slow count at once, so the counter
//                           never stays behind the stored total.
// Coins move in this component's frame step from a list reserved up front, so a frame
// of flying and counting allocates nothing.
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/meta/main_hud_settings.h"

namespace engine {
class GameObject;
class RectNode;
class Text;
}  // namespace engine

namespace petloom {

class PoolItem;
class UIEffectPool;

class MoneyPanel : public engine::Component {
 public:
  struct Parts {
    engine::GameObject& coinHolder;       // the counter itself
    engine::Text& coinText;               // the number shown
    engine::RectNode& targetMoneyTrans;   // the counter's icon: coins end there
    engine::RectNode& fakeMoneyHolder;    // a full-screen node, parent of the flying coins
    engine::RectNode& testMoneyPosition;  // the anchor around which burst coins land
    UIEffectPool* uiEffectPool = nullptr; // source of coin icons; none: claims only count
  };
  // Most coins one claim flies; more are not drawn (the money is stored either way).
  static constexpr int kMaxCoinsPerClaim = 24;

  MoneyPanel(const Parts& parts, const MainHudSettings& settings);

  engine::vec2 jumpPowerInterval{120.0f, 260.0f};
  float timeMove = 0.55f;
  float timeJump = 0.45f;
  float targetUpdateSecond = 1.0f;
  float timeUpdateSecond = 0.05f;

  void Init();
  void UpdateMoneyInstantly();
  void UpdateMoneySlowly();
  // One coin from the screen point of a world position straight to the counter.
  void UpdateMoneyFromField(engine::vec3 worldPosition);
  void ClaimMoneyFromUI(int moneyAmmount, engine::vec2 pos2D);
  void ClaimMoneyFromField(int moneyAmmount, engine::vec3 worldPosition);

  int CurrentMoneyDisplay() const { return _currentMoneyDisplay; }
  int MoneyAddPerUpdate() const { return _moneyAddPerUpdate; }
  bool IsUpdatingMoney() const { return _isUpdatingMoney; }
  int CoinsInFlight() const { return static_cast<int>(flights_.size()); }

  void update() override;
  void onDestroy() override;

 private:
  struct Flight {
    engine::Ref<PoolItem> coin;
    engine::RectNode* node = nullptr;
    engine::vec2 from{0.0f};
    engine::vec2 land{0.0f};
    float height = 0.0f;
    float elapsed = 0.0f;
    bool jumps = true;  // a burst coin jumps first; a single field coin only flies
    engine::vec2 flyFrom{0.0f};
  };

  void LaunchCoins(int count, engine::vec2 screenPx, bool burst);
  bool LaunchCoin(engine::vec2 screenPx, bool burst);
  void StepFlights(float dt);
  void CountStep();
  void WriteText();
  // Screen pixels -> the holder's local space (centre origin, canvas units).
  engine::vec2 HolderPoint(engine::vec2 screenPx) const;
  engine::vec2 TargetPoint() const;

  engine::Ref<engine::GameObject> coinHolder_;
  engine::Ref<engine::Text> coinText_;
  engine::Ref<engine::RectNode> targetMoneyTrans_;
  engine::Ref<engine::RectNode> fakeMoneyHolder_;
  engine::Ref<engine::RectNode> testMoneyPosition_;
  engine::Ref<UIEffectPool> uiEffectPool_;

  int _currentMoneyDisplay = 0;
  int _moneyAddPerUpdate = 0;
  bool _isUpdatingMoney = false;
  float nextStepIn_ = 0.0f;
  std::vector<Flight> flights_;
};

}  // namespace petloom
