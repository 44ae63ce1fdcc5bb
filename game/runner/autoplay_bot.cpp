/*
 * Plays levels through simulated pointer input, driven by game events and a per-frame update.
 * Events move the phase from waiting to running, then to the wait after a finish or a loss, and a
 * restart brings it back to waiting. The update presses to start, steers while the pointer is
 * down, or runs a timer before restarting. A level's record is opened at the start event and
 * closed at the end event; a finished level is printed only at the restart. Printing counts the
 * level and may end the run, so callers check for Done before setting another phase.
 */
#include "game/runner/autoplay_bot.h"

#include "game/arena/arena_autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/core/advanced_observer.h"
#include "game/core/singleton_scene_manager.h"
#include "game/core/event_register.h"
#include "game/core/saturating.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/endgame/land_autoplay.h"
#include "game/meta/lose_popup.h"
#include "game/runner/fixed_touch_field.h"
#include "game/runner/level_controller.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_follow_path.h"
#include "game/runner/player_input.h"
#include "game/runner/player_movement_x_axis.h"
#include "game/runner/bot_screen_name.h"
#include "game/scenes/game_options.h"

namespace petloom {

namespace {
// A press on the lose screen's restart is released after this many seconds of real time.
constexpr float kClickHold = 0.05f;
}  // namespace

AutoplayBot::AutoplayBot() {
  features_.reserve(256);
  planned_.reserve(256);
}

void AutoplayBot::start() {
  if (levelsToPlay <= 0) levelsToPlay = std::max(1, gameOptions().levels);
}

void AutoplayBot::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }

void AutoplayBot::onDisable() {
  EventRegister::EventStopListening<IngameEvent>(this);
  Release();
}

// Goes from the steered holder to its parent and yields null when either is missing, so each
// caller has to cope without a player.
PlayerController* AutoplayBot::Player() const {
  const engine::GameObject* holder = steeredHolder.get();
  const engine::GameObject* root = holder ? holder->parent() : nullptr;
  return root ? root->getComponent<PlayerController>() : nullptr;
}

// Sends the pointer up only when it is held, so callers need not check first. Clearing waited_
// also makes the next start press wait its full pressDelay.
void AutoplayBot::Release() {
  if (holding_) engine::Input::pointerUp(engine::Input::kMouseId, pointer_);
  holding_ = false;
  waited_ = 0.0f;
}

void AutoplayBot::OnEvent(IngameEvent e) {
  switch (e.gameEventType) {
    case IngameEventType::StartGame: {
      if (phase_ == Phase::Done) return;
      phase_ = Phase::Running;
      // The pets' progress is loaded by now: the run's summary counts from here.
      summary_.Start(GameConfigsSO::Instance());
      current_ = BotLevelRecord{};
      // The stored level counts from 0; players see it counted from 1.
      current_.level = saturating::Increment(PreferencesManager::Level());
      startFrame_ = engine::Time::frameCount();
      startCoins_ = Wallet::Coin();
      startKeys_ = Wallet::Keys();
      road.Forget();
      break;
    }
    case IngameEventType::StartEndgame:
      if (phase_ == Phase::Running) EndLevel(true);
      break;
    case IngameEventType::LoseGame:
      if (phase_ == Phase::Running) EndLevel(false);
      break;
    case IngameEventType::RestartGame:
      // A finished level is over once the land's claim restarts the game.
      if (phase_ == Phase::AfterFinish && linePending_) {
        PrintLevel();
        // That may have been the last level: FinishRun has then set Done and released the pointer,
        // so nothing is left to reset.
        if (phase_ == Phase::Done) return;
      }
      Release();
      if (phase_ != Phase::Done) phase_ = Phase::Waiting;
      phaseTimer_ = 0.0f;
      break;
    default:
      break;
  }
}

// Closes the figures that belong to the run itself, measured against the values stored at
// StartGame. last_ is set here as well as in PrintLevel, so LastRecord already shows a finished
// level while its line is still pending.
void AutoplayBot::EndLevel(bool finished) {
  current_.finished = finished;
  current_.frames = engine::Time::frameCount() - startFrame_;
  if (PlayerController* p = Player()) current_.items = p->Parts().playerCartController.TotalItemCount();
  current_.coins = saturating::Difference(Wallet::Coin(), startCoins_);
  // Keys as the game counts them (a damaged negative count reads as 0), so the gain is what was picked up.
  current_.keys = saturating::Difference(Wallet::Keys(), startKeys_);
  last_ = current_;
  Release();
  features_.clear();
  phaseTimer_ = 0.0f;
  if (finished) {
    // The land follows: the line waits for the money after its claim.
    linePending_ = true;
    phase_ = Phase::AfterFinish;
    return;
  }
  PrintLevel();
  if (phase_ != Phase::Done) phase_ = Phase::AfterLoss;
}

// Adds what is read only when the line is due, then restarts the stuck clock, so levelTime_ runs
// from line to line and takes in the next main screen too. Without a land or arena bot in the
// world, their fields keep what current_ already holds.
void AutoplayBot::PrintLevel() {
  linePending_ = false;
  current_.money = PreferencesManager::Coin();
  current_.keysLeft = Wallet::Keys();
  if (const LandAutoplay* land = gameObject().world().findFirst<LandAutoplay>()) {
    current_.fed = land->Fed();
    current_.battles = land->BattlesWon();
  }
  if (const ArenaAutoplay* arena = gameObject().world().findFirst<ArenaAutoplay>())
    current_.arena = arena->ResultForLevel(current_.level);
  last_ = current_;
  ++played_;
  levelTime_ = 0.0f;
  levelFromFrame_ = engine::Time::frameCount();
  WriteLine(FormatBotLevelLine(current_));
  // Covers levelsToPlay still being 0 here; the count wanted is at least one either way.
  const int wanted = levelsToPlay > 0 ? levelsToPlay : std::max(1, gameOptions().levels);
  if (played_ >= wanted) FinishRun(false);
}

void AutoplayBot::WriteLine(const std::string& line) {
  if (output) {
    output(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

// Done is final: OnEvent does not leave it and update stops the stuck clock, which matters when
// quitWhenDone is off and the bot lives on. A stuck level enters the summary's total as well as
// its stuck count, so 3 printed levels and 1 stuck one are passed as 4 and 1.
void AutoplayBot::FinishRun(bool failed) {
  phase_ = Phase::Done;
  Release();
  const std::string summary =
      BotRunSummary::Format(summary_.Measure(GameConfigsSO::Instance(), played_ + stuck_, stuck_));
  std::fprintf(stderr, "%s\n", summary.c_str());
  std::fflush(stderr);
  if (!quitWhenDone) return;
  if (failed) {
    engine::Application::quitFailed();
  } else {
    engine::Application::quit();
  }
}

// A popup on top wins over the phase, since it is what the bot is really facing.
std::string AutoplayBot::ScreenName() const {
  std::string popup = TopPopupName(gameObject().world());
  if (!popup.empty()) return popup;
  switch (phase_) {
    case Phase::Waiting:
      return "main screen";
    case Phase::Running:
      return "run";
    case Phase::AfterLoss:
      return "lose screen";
    case Phase::AfterFinish: {
      const LandAutoplay* land = gameObject().world().findFirst<LandAutoplay>();
      return std::string("land: ") + (land ? LandAutoplay::StepName(land->CurrentStep()) : "no land bot");
    }
    case Phase::Done:
      break;
  }
  return "done";
}

// Fills a copy, leaving current_ as it was. Frames count from the last printed line and not from
// StartGame, because the level may be stuck before its run began. The screen name has to be taken
// before FinishRun, which changes the phase it is derived from.
void AutoplayBot::ReportStuck() {
  BotLevelRecord stuck = current_;
  // Stuck before its run began: the level it was about to play.
  if (phase_ == Phase::Waiting) stuck.level = saturating::Increment(PreferencesManager::Level());
  stuck.frames = engine::Time::frameCount() - levelFromFrame_;
  stuck.keysLeft = Wallet::Keys();
  stuck.money = PreferencesManager::Coin();
  const std::string scene = TopSceneName();
  const std::string screen = ScreenName();
  ++stuck_;
  linePending_ = false;
  WriteLine(FormatBotStuckLine(stuck, scene, screen));
  engine::Log::errorf("AutoplayBot: level {} has not ended after {:.0f} s of game time (scene \"{}\", screen \"{}\"); "
                      "stopping the run as failed",
                      stuck.level, stuckAfter, scene, screen);
  FinishRun(true);
}

void AutoplayBot::RestartAfterLoss() {
  // The lose screen's restart, pressed through the interface like a finger would.
  LosePopup* popup = gameObject().world().findFirst<LosePopup>();
  if (popup && popup->IsShown()) {
    if (popup->IsAnimating()) return;  // wait until it has opened
    engine::Button* button = popup->RestartButton();
    auto* rect = button ? button->gameObject().getComponent<engine::RectNode>() : nullptr;
    // The button is tried for two seconds past the delay: with lossRestartDelay at 1.5, while
    // phaseTimer_ is below 3.5. One call puts the pointer down, and later calls add up time until
    // kClickHold is reached and let go. If no restart follows, the click repeats until the window
    // closes and the popup is called directly.
    if (rect && phaseTimer_ < lossRestartDelay + 2.0f) {
      if (!holding_) {
        pointer_ = rect->screenCenter();
        engine::Input::pointerDown(engine::Input::kMouseId, pointer_);
        holding_ = true;
        waited_ = 0.0f;
      } else if ((waited_ += engine::Time::unscaledDeltaTime()) >= kClickHold) {
        Release();
      }
      return;
    }
    // The button cannot be reached through the interface: use the popup's own restart.
    engine::Log::warn("AutoplayBot: the lose screen's restart button did not respond; restarting through the popup");
    Release();
    popup->OnClick_Restart();
    return;
  }
  // No lose screen in this scene: raise what its restart would.
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
}

// Only unbroken readiness counts towards pressDelay: a disabled field, an unarmed start or a hold
// request sets the wait back to zero. Once pressed, holding_ sends the following updates to Steer.
void AutoplayBot::TryPress() {
  FixedTouchField* field = touchField.get();
  PlayerInput* input = playerInput.get();
  if (!field || !field->isActiveAndEnabled() || !input || !input->IsStartArmed()) {
    waited_ = 0.0f;
    return;
  }
  if (holdBeforeStart && holdBeforeStart()) {
    waited_ = 0.0f;
    return;
  }
  waited_ += engine::Time::unscaledDeltaTime();
  if (waited_ < pressDelay) return;
  auto* rect = field->gameObject().getComponent<engine::RectNode>();
  pointer_ = rect ? rect->screenCenter() : engine::vec2(270.0f, 300.0f);
  engine::Input::pointerDown(engine::Input::kMouseId, pointer_);
  holding_ = true;
}

void AutoplayBot::Steer() {
  engine::GameObject* holder = steeredHolder.get();
  PlayerInput* input = playerInput.get();
  FixedTouchField* field = touchField.get();
  PlayerController* player = Player();
  PlayerMovementXAxis* steering = player ? &player->Parts().playerMovementXAxis : nullptr;
  if (!holder || !input || !field) return;
  const float x = holder->transform().localPosition().x;
  const float dt = engine::Time::deltaTime();

  // Look ahead and choose the lane.
  LevelController* lc = level.get();
  if (!lc) {
    lc = gameObject().world().findFirst<LevelController>();
    level.reset(lc);
    if (!lc && !warnedNoLevel_) {
      engine::Log::warn("AutoplayBot: no level in the scene; steering to the middle of the road");
      warnedNoLevel_ = true;
    }
  }
  PlayerFollowPath* follow = player ? &player->Parts().playerCartFollowPath : nullptr;
  if (steering) {
    planner.settings.minX = steering->minXBound;
    planner.settings.maxX = steering->maxXBound;
  }
  if (follow) {
    const float speed = follow->CurrentStep() > 0.1f ? follow->CurrentStep() : follow->normalStep;
    planner.settings.runSpeed = speed;
    road.runSpeed = speed;
  }
  // Look ahead and re-plan a few dozen times a second; between looks the lane holds.
  sinceLook_ += dt;
  // sinceLook_ starts out huge, so the first call looks at once. The small margin lets two frames
  // of 1/60 s count as 1/30 s even if rounding leaves their sum just short.
  if (sinceLook_ + 1e-6f >= lookInterval) {
    features_.clear();
    if (lc && follow && follow->IsMoving()) road.Collect(*lc, *follow, sinceLook_, features_);
    // planned_ changes only with a new plan, so each look is compared with what the plan was made
    // from and not with the previous look. Small differences therefore cannot add up unnoticed.
    if (planner.StationCount() == 0 || !BotPlanStands(planned_, features_, planner.StationAhead(0))) {
      target_ = planner.Plan(x, features_);
      planned_ = features_;
    }
    sinceLook_ = 0.0f;
  }

  // Drag so the smoothed touch input gives the sideways speed that closes on the lane.
  if (dt <= 0.0f) return;
  const float gain = steering ? std::clamp(steering->offsetDistanceX, -1.0f, 1.0f) : 1.0f;
  const float scale = field->adjusted;
  // Both values are divisors below, so a value near zero means no drag this frame.
  if (std::fabs(gain) < 1e-4f || std::fabs(scale) < 1e-6f) return;
  const float speed = std::clamp((target_ - x) * steerResponse, -maxSideSpeed, maxSideSpeed);
  const float wanted = speed * dt / gain;                     // input per frame for that speed
  const float k = std::clamp(dt * 5.0f, 1e-3f, 1.0f);          // the input's smoothing step
  // Solves the smoothing step backwards: moving DistanceX by the fraction k towards drag lands on
  // wanted. With x 0, target 1, steerResponse 8, dt 0.02 and gain 1, speed is 8 and wanted 0.16; k
  // is 0.1, so from DistanceX 0 the drag is 1.6. At a scale of 0.1 that makes 16 pixels, under the
  // limit of 40.
  const float drag = input->DistanceX + (wanted - input->DistanceX) / k;
  const float pixels = std::clamp(drag / scale, -maxPixelsPerFrame, maxPixelsPerFrame);
  if (pixels != 0.0f) {
    pointer_.x += pixels;
    engine::Input::pointerMove(engine::Input::kMouseId, pointer_);
  }
}

void AutoplayBot::update() {
  FixedTouchField* field = touchField.get();
  const bool fieldUp = field && field->isActiveAndEnabled();
  const float dt = engine::Time::unscaledDeltaTime();
  if (phase_ != Phase::Done) {
    levelTime_ += dt;
    // Checked ahead of the phase switch, so no phase except Done can wait forever, whatever its
    // own timer does.
    if (levelTime_ >= stuckAfter) {
      ReportStuck();
      return;
    }
  }
  switch (phase_) {
    case Phase::Done:
      if (holding_) Release();
      return;
    case Phase::AfterLoss:
      phaseTimer_ += dt;
      if (phaseTimer_ >= lossRestartDelay) RestartAfterLoss();
      return;
    case Phase::AfterFinish:
      // The land's claim restarts the game; if nothing ever does, restart as the claim would.
      // A trainer's battle opened from the land is part of the visit: its time does not count.
      if (!SingletonSceneManager::HasInstance() ||
          SingletonSceneManager::Instance()->State() == SingletonSceneManager::BattleState::None)
        phaseTimer_ += dt;
      if (holding_) Release();
      if (phaseTimer_ >= finishRestartTimeout) {
        engine::Log::warn("AutoplayBot: nothing restarted after the end of the track; restarting");
        // The restart's handler prints the level.
        phaseTimer_ = 0.0f;
        AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
      }
      return;
    case Phase::Waiting:
    case Phase::Running:
      break;
  }
  if (!holding_) {
    TryPress();
    return;
  }
  // The field went away during a hold: let go, so that later frames return to TryPress and wait
  // for a new armed start.
  if (!fieldUp) {
    Release();
    return;
  }
  Steer();
}

}  // namespace petloom
