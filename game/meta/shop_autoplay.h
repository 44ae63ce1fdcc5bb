#pragma once
// The bot's shopping (--autoplay): on the main screen before each run it opens the
// shop when it has saved enough for a tab that still has something to draw (the skin
// tab first, then the eggs), buys once through the screen's buy button, watches the
// draw to its end and goes back; then the bot presses start. It draws from the
// gameplay stream like a player's purchase, so a seed gives the same purchases.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class AutoplayBot;
class ShopScreen;

class ShopAutoplay : public engine::Component, public EventListener<IngameEvent> {
 public:
  static constexpr float kLookTime = 0.4f;  // seconds between its steps on the screen

  enum class Step { Idle, Open, Buy, Watch, Leave };

  // Once, by the scene: the shop it buys in, and the bot whose start it holds.
  void Connect(ShopScreen& shop, AutoplayBot& bot);

  // True while it is shopping; the bot's start waits. The first call of each visit to
  // the main screen decides whether to shop.
  bool Busy();
  Step CurrentStep() const { return step_; }
  int Purchases() const { return purchases_; }

  void update() override;
  void onEnable() override;
  void onDisable() override;
  void OnEvent(IngameEvent e) override;

 private:
  bool WantsTab(bool skin) const;
  engine::Ref<ShopScreen> shop_;
  Step step_ = Step::Idle;
  bool decided_ = false;
  bool skinTab_ = true;
  float wait_ = 0.0f;
  int purchases_ = 0;
};

}  // namespace petloom
