#pragma once
// The bot that plays (--autoplay). It plays as a person does, through the run's
// touch field: presses to start, then drags so the runner heads for the lane the
// planner picks from what it sees ahead (items the cart takes, gates it prefers,
// obstacles and living monsters it keeps clear of). It follows the level flow:
// after the end of the track it waits for the land's claim to restart the game
// (raising the restart itself if nothing does), after a loss it restarts as the lose
// screen's restart would. One line per level goes to the output (standard output by
// default) when the level is over: at the loss, or at the restart after the claim,
// with the stored money then. After its number of levels it asks the application to quit.
// A level that has not ended stuckAfter seconds of game time after the one before
// (the main screen, the run, the land, its battles and the arena all count) is a
// failure: it prints a "stuck" line naming the scene and the screen it was on, logs
// an error, and stops the run with a failing exit status. At the end of the run
// (after its levels, or stuck) it writes the run's summary to standard error
// (bot_run_summary.h).
#include <functional>
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/runner/bot_lane_planner.h"
#include "game/runner/bot_level_record.h"
#include "game/runner/bot_run_summary.h"
#include "game/runner/bot_road_view.h"

namespace engine {
class GameObject;
}

namespace petloom {

class FixedTouchField;
class LevelController;
class PlayerController;
class PlayerInput;

class AutoplayBot : public engine::Component, public EventListener<IngameEvent> {
 public:
  enum class Phase { Waiting, Running, AfterFinish, AfterLoss, Done };

  engine::Ref<FixedTouchField> touchField;
  engine::Ref<PlayerInput> playerInput;
  engine::Ref<engine::GameObject> steeredHolder;  // its parent carries the PlayerController
  engine::Ref<LevelController> level;             // found in the world when left unset

  float pressDelay = 0.6f;           // seconds a new start is left armed before pressing
  float maxPixelsPerFrame = 40.0f;   // the fastest drag, like a quick swipe
  float steerResponse = 8.0f;        // per second: how hard it closes on the chosen lane
  float lookInterval = 1.0f / 30.0f;  // seconds between looks ahead (a player's eye is not faster)
  float maxSideSpeed = 12.0f;        // sideways units per second it asks for
  float lossRestartDelay = 1.5f;     // seconds after a loss before pressing restart
  // Seconds of land time (battles not counted) after the end of the track before it
  // restarts by itself: a visit with two wheel spins, chests and several nests takes minutes.
  float finishRestartTimeout = 240.0f;
  int levelsToPlay = 0;              // 0: the command line's --levels
  // Seconds of game time a level may take before it counts as stuck (the whole-run
  // guard of the headless host allows each level as much, and a little more).
  float stuckAfter = static_cast<float>(engine::kAutoplayGuardSecondsPerLevel);
  bool quitWhenDone = true;

  // Asked before each press to start: while it returns true something on the main
  // screen still has the bot's time (shopping), and the press waits.
  std::function<bool()> holdBeforeStart;

  // Receives each level line (without the newline); unset: written to standard output.
  std::function<void(const std::string&)> output;

  BotRoadView road;
  BotLanePlanner planner;

  AutoplayBot();

  bool Holding() const { return holding_; }
  Phase CurrentPhase() const { return phase_; }
  int LevelsPlayed() const { return played_; }
  int StuckLevels() const { return stuck_; }
  float TargetX() const { return target_; }
  const std::vector<BotFeature>& Seen() const { return features_; }
  const BotLevelRecord& LastRecord() const { return last_; }

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void OnEvent(IngameEvent e) override;

 private:
  void Release();
  void TryPress();
  void Steer();
  void EndLevel(bool finished);
  void PrintLevel();
  void RestartAfterLoss();
  // The level has not ended in time: the stuck line, the error, the failed stop.
  void ReportStuck();
  // What the bot is looking at, for the stuck line.
  std::string ScreenName() const;
  void WriteLine(const std::string& line);
  // After the last line: the summary, and the quit.
  void FinishRun(bool failed);
  PlayerController* Player() const;

  bool holding_ = false;
  float waited_ = 0.0f;
  float phaseTimer_ = 0.0f;
  engine::vec2 pointer_{0.0f};
  Phase phase_ = Phase::Waiting;
  int played_ = 0;
  float target_ = 0.0f;
  float sinceLook_ = 1e9f;  // scaled seconds since the last look ahead
  std::vector<BotFeature> features_;
  // What the last plan was made from; while the road ahead only slides towards the
  // runner and its first station is still ahead, the plan stands.
  std::vector<BotFeature> planned_;
  BotLevelRecord current_;
  BotLevelRecord last_;
  std::uint64_t startFrame_ = 0;
  int startCoins_ = 0;
  int startKeys_ = 0;
  bool warnedNoLevel_ = false;
  bool linePending_ = false;  // a finished level waits for its claim
  float levelTime_ = 0.0f;            // game seconds since the last line (or the bot's start)
  std::uint64_t levelFromFrame_ = 0;  // the frame the last line was printed in
  int stuck_ = 0;
  BotRunSummary summary_;
};

}  // namespace petloom
