#pragma once
// What the bot benchmarks share: the headless options of a bot run, and a watch that
// tells whether a run is on (from StartGame until it ends).
#include "engine/app/options.h"
#include "game/core/event_register.h"
#include "game/core/game_events.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"

namespace bot_bench {

// Headless, the bot playing `levels` levels with seed 1; registers the game's scenes.
inline engine::Options botOptions(int levels) {
  engine::Options o;
  o.headless = true;
  o.autoplay = true;
  o.levels = levels;
  o.seed = 1;
  o.seedGiven = true;
  petloom::setGameOptions(o);
  petloom::registerScenes();
  return o;
}

struct RunWatch : petloom::EventListener<petloom::IngameEvent> {
  bool running = false;
  int starts = 0;
  RunWatch() { petloom::EventRegister::EventStartListening<petloom::IngameEvent>(this); }
  ~RunWatch() override { petloom::EventRegister::EventStopListening<petloom::IngameEvent>(this); }
  void OnEvent(petloom::IngameEvent e) override {
    using T = petloom::IngameEventType;
    if (e.gameEventType == T::StartGame) {
      running = true;
      ++starts;
    } else if (e.gameEventType == T::StartEndgame || e.gameEventType == T::LoseGame ||
               e.gameEventType == T::RestartGame) {
      running = false;
    }
  }
};

}  // namespace bot_bench
