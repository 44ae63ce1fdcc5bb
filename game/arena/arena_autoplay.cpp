/*
 * Runs arena visits one at a time as a state machine. Visit opens the arena scene; update polls
 * the scene's state and the time limits, while arena events move the visit from arranging to
 * fighting and on to the result. Placing fighters and pressing start happen elsewhere, and this
 * code only waits for the Start event. Ways out of a loaded arena lead through Leave, which closes
 * the scene, and then Finished, which books the visit once the scene is gone.
 */
#include "game/arena/arena_autoplay.h"

#include <cstdio>
#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/arena/arena_scene_entry.h"
#include "game/arena/auto_arena_hud_controller.h"
#include "game/core/event_register.h"
#include "game/core/saturating.h"
#include "game/data/constants.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

std::string FormatArenaLine(const ArenaFightRecord& r) {
  // Doubled braces are fmt's escape for single ones. The result goes in unescaped, so it has to
  // stay a plain word.
  return fmt::format("{{\"arena\": {}, \"result\": \"{}\", \"frames\": {}, \"money\": {}}}", r.arena, r.result,
                     r.frames, r.money);
}

void ArenaAutoplay::Init(Parts parts) { parts_ = std::move(parts); }

void ArenaAutoplay::onEnable() { EventRegister::EventStartListening<AutoArenaEvent>(this); }
void ArenaAutoplay::onDisable() { EventRegister::EventStopListening<AutoArenaEvent>(this); }

void ArenaAutoplay::ConnectLevelBot(AutoplayBot& bot) {
  engine::Ref<ArenaAutoplay> self(this);
  std::function<bool()> before = std::move(bot.holdBeforeStart);
  // The hook set earlier is kept and still asked on each call, and its answer stands alone once
  // this component is gone.
  bot.holdBeforeStart = [self, before = std::move(before)] {
    const bool earlier = before && before();
    ArenaAutoplay* a = self.get();
    if (!a) return earlier;
    // The level about to start is one past the stored one: stored 5 gives 6, which is due a visit,
    // and stored 6 gives 7, which is not.
    const int level = saturating::Increment(PreferencesManager::Level());
    if (!earlier && !a->Visiting() && level % kLevelEvery == 0 && a->visitLevel_ != level) {
      // Marked before the attempt, so an arena that fails to open is not tried again each time the
      // hook is asked. The "none" record then keeps ResultForLevel from returning the previous
      // visit's result.
      a->visitLevel_ = level;
      if (!a->Visit()) a->last_ = ArenaFightRecord{PreferencesManager::AutoFightLevel(), "none", 0, Wallet::Coin()};
    }
    // Asked after Visit, so a visit begun in this call already holds the start.
    return a->Visiting() || earlier;
  };
}

bool ArenaAutoplay::Visit() {
  if (Visiting()) return false;
  ArenaSceneEntry* entry = ArenaSceneEntry::Current();
  if (!entry || !entry->Open()) {
    engine::Log::warn("ArenaAutoplay: the arena could not be opened; this visit counts as none");
    return false;
  }
  // Starts as "none", so a visit that leaves without a win or a loss needs no further marking.
  current_ = ArenaFightRecord{PreferencesManager::AutoFightLevel(), "none", 0, 0};
  phase_ = Phase::Opening;
  clock_ = 0.0f;
  pressed_ = false;
  return true;
}

void ArenaAutoplay::OnEvent(AutoArenaEvent e) {
  switch (e.eventType) {
    case AutoArenaEventType::Start:
      // Arena events also arrive when no visit is at this step; the phase checks drop those.
      if (phase_ != Phase::Arranging) return;
      phase_ = Phase::Fighting;
      current_.arena = PreferencesManager::AutoFightLevel();
      startFrame_ = engine::Time::frameCount();
      clock_ = 0.0f;
      break;
    case AutoArenaEventType::Win:
    case AutoArenaEventType::Lose:
      if (phase_ != Phase::Fighting) return;
      current_.result = e.eventType == AutoArenaEventType::Win ? "won" : "lost";
      current_.frames = engine::Time::frameCount() - startFrame_;
      phase_ = Phase::Result;
      clock_ = 0.0f;
      break;
    case AutoArenaEventType::ReInit:
      // After the claim or the retry, or a fight that ended with no result.
      if (phase_ == Phase::Result || phase_ == Phase::Fighting) Leave();
      break;
  }
}

void ArenaAutoplay::update() {
  clock_ += engine::Time::deltaTime();
  switch (phase_) {
    case Phase::Idle:
      if (parts_.fights > 0 && visits_ < parts_.fights) Visit();
      break;
    case Phase::Opening:
      if (ArenaSceneEntry* entry = ArenaSceneEntry::Current();
          entry && entry->CurrentState() == ArenaSceneEntry::State::Loaded) {
        phase_ = Phase::Arranging;
        clock_ = 0.0f;
      }
      break;
    case Phase::Arranging:
      if (clock_ > kStartWait) Leave();
      break;
    case Phase::Fighting:
      if (clock_ > kFightWait) {
        engine::Log::warn("ArenaAutoplay: the fight did not end; leaving the arena with no result");
        Leave();
      }
      break;
    case Phase::Result: {
      // One press per visit, and not before the end panel's delay plus 0.4 seconds have passed.
      // The visit then stays here until ReInit arrives.
      if (pressed_ || clock_ < Constants::ARENA_ENDGAME_DELAY_PANEL + kLookTime) break;
      AutoArenaHUDController* hud = gameObject().world().findFirst<AutoArenaHUDController>();
      if (!hud) {
        Leave();
        break;
      }
      pressed_ = true;
      if (current_.result == "won")
        hud->OnButtonWinClaim();
      else
        hud->OnButtonRetry();
      break;
    }
    case Phase::Leaving:
      // Waiting for the scene to be gone keeps the next visit from starting on one that is still
      // closing.
      if (ArenaSceneEntry* entry = ArenaSceneEntry::Current();
          !entry || entry->CurrentState() == ArenaSceneEntry::State::None)
        Finished();
      break;
  }
}

void ArenaAutoplay::Leave() {
  ArenaSceneEntry* entry = ArenaSceneEntry::Current();
  // Set before Close, so a ReInit raised while the scene closes finds neither Result nor Fighting
  // and cannot call Leave again.
  phase_ = Phase::Leaving;
  if (entry && entry->CurrentState() == ArenaSceneEntry::State::Loaded) entry->Close();
}

void ArenaAutoplay::Finished() {
  phase_ = Phase::Idle;
  // Read only now, after the claim, so the reward is part of the figure.
  current_.money = Wallet::Coin();
  last_ = current_;
  ++visits_;
  // Visits made for the level bot are recorded but print no line.
  if (parts_.fights <= 0) return;
  const std::string line = FormatArenaLine(last_);
  if (parts_.output) {
    parts_.output(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (visits_ >= parts_.fights && parts_.quitWhenDone) engine::Application::quit();
}

}  // namespace petloom
