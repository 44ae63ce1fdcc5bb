#include "game/battle/battle_bot.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/battle/battle_launcher.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_endgame_screen.h"
#include "game/battle/pokemon_fake_leaderboard.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_ingame_screen.h"
#include "game/battle/pokemon_selection_gui.h"
#include "game/battle/pokemon_tick_frame.h"
#include "game/battle/pokemon_versus_screen.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"

namespace petloom {

std::string FormatBattleLine(const BattleBotRecord& r) {
  return fmt::format(R"({{"battle": "{}", "result": "{}", "turns": {}, "frames": {}, "ranking": {}}})", r.battle,
                     r.won ? "won" : "lost", r.turns, r.frames, r.ranking);
}

void BattleBot::Init(Parts parts) {
  rng_.seed(parts.seed, 0xb077);
  parts_.emplace(std::move(parts));
}

void BattleBot::update() {
  if (!parts_ || done_ || !SingletonSceneManager::HasInstance()) return;
  const auto state = SingletonSceneManager::Instance()->State();
  if (state == SingletonSceneManager::BattleState::None) {
    if (inBattle_) Finish();
    // A pvp battle opens through the matching screen: the scene loads a few seconds later.
    if (!done_ && !inBattle_ && !opening_ && parts_->launcher.OpenBattle()) {
      opening_ = true;
      startFrame_ = engine::Time::frameCount();
      current_ = BattleBotRecord{parts_->launcher.Request().text};
    }
    return;
  }
  opening_ = false;
  inBattle_ = true;
  if (state != SingletonSceneManager::BattleState::Loaded) return;
  if (PokemonGameplay* g = PokemonGameplay::Instance()) Play(*g);
}

void BattleBot::Play(PokemonGameplay& g) {
  engine::World& w = gameObject().world();
  current_.turns = g.Turns();
  if (g.Result() != PokemonGameplay::Outcome::Running) current_.won = g.Result() == PokemonGameplay::Outcome::Won;

  if (auto* chooser = w.findFirst<PokemonChoosePanel>()) {
    // The strongest pets first, as many as the places hold.
    if (chooser->Cards().empty()) {
      // No pet can battle: the only way on is No Thanks.
      if (auto* versus = w.findFirst<PokemonVersusScreen>()) versus->OnClick_NoThanks();
      return;
    }
    const GameConfigsSO& cfg = chooser->Config();
    std::vector<int> best;
    for (auto* c : chooser->Cards()) best.push_back(c->id);
    std::stable_sort(best.begin(), best.end(), [&](int a, int b) { return cfg.PowerOf(a) > cfg.PowerOf(b); });
    if (best.size() > PokemonChoosePanel::kPlaces) best.resize(PokemonChoosePanel::kPlaces);
    for (int id : std::vector<int>(chooser->selectedIds()))
      if (std::find(best.begin(), best.end(), id) == best.end()) chooser->UnselectMonster(id);
    for (int id : best) chooser->SelectMonster(id);
    if (auto* versus = w.findFirst<PokemonVersusScreen>()) versus->OnClick_Fight();
    return;
  }
  if (auto* versus = w.findFirst<PokemonVersusScreen>()) {
    versus->OnClick_Continue();
    return;
  }
  if (auto* screen = w.findFirst<PokemonIngameScreen>()) {
    if (screen->SelectionPanelUp()) {
      for (PokemonSelectionGUI* card : screen->Selections())
        if (card->Alive()) {
          card->OnClick_Select();
          break;
        }
      return;
    }
    if (!screen->AttackButtonsShown() || g.AttackLive()) {
      aimed_ = -1;
      return;
    }
    if (PreferencesManager::HasTutX3Damage()) {
      screen->OnClick_SpecialAttack();
      return;
    }
    if (aimed_ < 0) {
      static constexpr int kOthers[] = {0, 1, 3, 4};
      aimed_ = rng_.value01() < parts_->skill ? 2 : kOthers[rng_.range(0, 4)];
    }
    auto* tick = w.findFirst<PokemonTickFrame>();
    if (tick && tick->CurElement() == aimed_) {
      screen->OnClick_Attack();
      aimed_ = -1;
    }
    return;
  }
  if (w.findFirst<PokemonEndgameScreen>()) {
    endWait_ += engine::Time::unscaledDeltaTime();
    // The board stores the new place when its count starts; let it count first.
    if (auto* board = w.findFirst<PokemonFakeLeaderboard>(); board && (board->Counting() || endWait_ < 0.6f)) return;
    if (auto* win = w.findFirst<PokemonWinPanel>()) {
      if (endWait_ < 3.1f) return;  // the plain claim shows after 3 s
      if (PreferencesManager::FreeSpinCount() <= 0)
        win->OnClick_AdsClaim();
      else
        win->OnClick_Claim();
    } else if (auto* lose = w.findFirst<PokemonLosePanel>()) {
      lose->OnClick_Home();
    } else if (auto* end = w.findFirst<PokemonEndgameScreen>()) {
      if (w.findPath("PokemonCanvas/EndgameScreen/WinPvpPanel") &&
          w.findPath("PokemonCanvas/EndgameScreen/WinPvpPanel")->activeSelf())
        end->OnClick_ClaimPvp();
      else
        end->OnClick_HomePvp();
    }
    return;
  }
  endWait_ = 0.0f;
}

void BattleBot::Finish() {
  inBattle_ = false;
  endWait_ = 0.0f;
  aimed_ = -1;
  current_.frames = engine::Time::frameCount() - startFrame_;
  current_.ranking = PreferencesManager::PlayerRanking();
  last_ = current_;
  ++played_;
  const std::string line = FormatBattleLine(current_);
  if (parts_->output) {
    parts_->output(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (played_ >= parts_->battles) {
    done_ = true;
    if (parts_->quitWhenDone) engine::Application::quit();
  }
}

}  // namespace petloom
