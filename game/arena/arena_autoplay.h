#pragma once
// The bot's visits to the arena. One visit: open the arena, let the board's own bot
// place its fighters and press start, take the plain claim after a win or retry after
// a loss, then go back with the back button. A visit whose fight does not start within
// kStartWait seconds (no board), or does not end within kFightWait (a stuck fight),
// counts as "none" and goes back.
//   --arena N (with --autoplay): N visits in a row, one line each
//     {"arena": L, "result": "won" | "lost" | "none", "frames": F, "money": M}
//   with L the arena level fought, F the frames from the start to the result and M the
//   stored money after the claim; then the application quits.
//   The level bot: before the start press of every third level, one visit; that
//   level's line gains "arena" (ResultForLevel).
// Lives outside the gameplay root, so it runs while the arena hides the main scene.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class AutoplayBot;

struct ArenaFightRecord {
  int arena = 0;
  std::string_view result = "none";  // "won", "lost" or "none"
  std::uint64_t frames = 0;
  int money = 0;
};
std::string FormatArenaLine(const ArenaFightRecord& r);

class ArenaAutoplay : public engine::Component, public EventListener<AutoArenaEvent> {
 public:
  static constexpr float kStartWait = 8.0f;
  static constexpr float kFightWait = 130.0f;
  static constexpr float kLookTime = 0.4f;  // seconds a panel is looked at before a press
  static constexpr int kLevelEvery = 3;

  struct Parts {
    int fights = 0;  // > 0: --arena N, visits in a row, then quit
    bool quitWhenDone = true;
    // Receives each line (without the newline); unset: standard output.
    std::function<void(const std::string&)> output;
  };
  void Init(Parts parts);
  // The level bot waits at its start press while a visit of this level is due or running.
  void ConnectLevelBot(AutoplayBot& bot);

  // Starts one visit; false while one runs or the arena does not open.
  bool Visit();
  bool Visiting() const { return phase_ != Phase::Idle; }
  int Visits() const { return visits_; }
  const ArenaFightRecord& Last() const { return last_; }
  // "won", "lost" or "none" for a level whose start had a visit; empty otherwise.
  std::string_view ResultForLevel(int level) const { return level == visitLevel_ ? last_.result : std::string_view(); }

  void OnEvent(AutoArenaEvent e) override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  enum class Phase { Idle, Opening, Arranging, Fighting, Result, Leaving };
  void Leave();
  void Finished();
  Phase phase_ = Phase::Idle;
  Parts parts_;
  ArenaFightRecord current_, last_;
  std::uint64_t startFrame_ = 0;
  float clock_ = 0.0f;
  int visits_ = 0;
  int visitLevel_ = -1;
  bool pressed_ = false;
};

}  // namespace petloom
