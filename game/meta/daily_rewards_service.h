#pragma once
// The daily-rewards service of the gameplay scene: it starts at launch and keeps the
// daily missions and the login reward current while the game runs.
//   start (once per launch): resets the missions on a new calendar day, sets HAS_PET
//     and HAS_PET3 from the owned pets, lights the daily button's notice dot, then
//     runs onLaunch.
//   every real second: the same checks again (a day that turns while playing, a pet
//     hatched, won, bought or levelled, a claim made elsewhere).
//   each frame: adds the unscaled frame time to the time played; every whole minute
//     counts one PLAY_TIME. The time is kept across frames and levels (a restart does
//     not clear it); the part of a minute not yet full is lost when the game closes.
//   StartEndgame (the run reached its end, so the level is won): one WIN_LEVEL.
// It lives outside the gameplay root, so time in a battle counts as played too.
// Per frame it allocates nothing.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace engine {
class Clock;
class GameObject;
}  // namespace engine

namespace petloom {

struct DailyRewardDays;

class DailyRewardsService : public engine::Component, public EventListener<IngameEvent> {
 public:
  static constexpr float kCheckInterval = 1.0f;
  static constexpr float kSecondsPerPlayMinute = 60.0f;

  struct Parts {
    engine::GameObject* notifyDaily = nullptr;  // the daily button's notice dot; none: no dot
    const engine::Clock* clock = nullptr;       // none: the device clock
    const DailyRewardDays* days = nullptr;      // none: the shipped week
  };
  // Once, by the scene builder, before the first frame.
  void Connect(const Parts& parts);

  // Runs once at launch, after the first checks. The sale offer's clock starts here
  // (its deadline is fixed at the first launch); empty until the purchases set it.
  std::function<void()> onLaunch;

  // The local calendar day now.
  int Today() const;
  const DailyRewardDays& Days() const;
  // The checks of every second, now (the daily screen runs it on opening and after a claim).
  void Refresh();
  // Seconds played toward the next PLAY_TIME minute.
  float PlaySeconds() const { return playSeconds_; }

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void OnEvent(IngameEvent event) override;

 private:
  engine::Ref<engine::GameObject> notifyDaily_;
  const engine::Clock* clock_ = nullptr;
  const DailyRewardDays* days_ = nullptr;
  float playSeconds_ = 0.0f;
  float checkWait_ = kCheckInterval;
};

}  // namespace petloom
