#pragma once
// The bot's daily claims (--autoplay): on each visit to the main screen (at launch and
// after every endgame, when the HUD shows again) it opens the daily screen, presses
// today's claim button and every mission claim button it shows, and closes it, before
// anything else holds its start (the shop). Claims are plain stored writes with no
// draw, so a seed gives the same claims; the bot's frame clock keeps the calendar day,
// which turns only after a day of played time.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class AutoplayBot;
class DailyScreen;

class DailyAutoplay : public engine::Component, public EventListener<IngameEvent> {
 public:
  // Once, by the scene, after whatever else holds the bot's start was connected.
  void Connect(DailyScreen& screen, AutoplayBot& bot);

  // Claims what the screen offers now; the number of claims paid.
  int ClaimAll();
  int Claims() const { return claims_; }

  void onEnable() override;
  void onDisable() override;
  void OnEvent(IngameEvent e) override;

 private:
  engine::Ref<DailyScreen> screen_;
  bool visited_ = false;
  int claims_ = 0;
};

}  // namespace petloom
