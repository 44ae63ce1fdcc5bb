#include "game/battle/battle_bot.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/app/frame_report.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/battle/battle_launcher.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_endgame_screen.h"
#include "game/meta/badges_controller.h"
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
  // What a battle's choice and look-ups need, made now so playing allocates nothing.
  best_.reserve(GameConfigsSO::Instance().petDatas.size());
  roots_.reserve(16);
  parts_.emplace(std::move(parts));
}

void BattleBot::update() {
  if (!parts_ || done_ || !SingletonSceneManager::HasInstance()) return;
  const auto state = SingletonSceneManager::Instance()->State();
  if (state == SingletonSceneManager::BattleState::None) {
    if (inBattle_) Finish();
    // A pvp battle opens through the matching screen: the scene loads a few seconds later.
    BattleLauncher* launcher = parts_->launcher;
    if (launcher && !done_ && !inBattle_ && !opening_ && launcher->OpenBattle()) {
      opening_ = true;
      startFrame_ = engine::Time::frameCount();
      current_ = BattleBotRecord{launcher->Request().text};
    }
    return;
  }
  opening_ = false;
  if (!inBattle_ && !parts_->launcher) {
    // A battle someone else opened: it counts from the first frame the bot sees it.
    startFrame_ = engine::Time::frameCount();
    current_ = BattleBotRecord{SingletonSceneManager::Instance()->isPvpMode ? "pvp" : "trainer"};
  }
  inBattle_ = true;
  if (state != SingletonSceneManager::BattleState::Loaded) return;
  if (PokemonGameplay* g = PokemonGameplay::Instance()) Play(*g);
}

namespace {
// The first T among `roots` (the battle scene's), else the first in the whole world:
// walking the battle scene alone is what keeps the look-up cheap when the land around
// it holds thousands of components.
template <class T>
T* firstOf(engine::World& w, const std::vector<engine::GameObject*>& roots) {
  for (engine::GameObject* r : roots)
    if (T* found = r->getComponentInChildren<T>(true)) return found;
  std::vector<T*> all;
  w.findAll(all, true);
  return all.empty() ? nullptr : all.front();
}
template <class T>
T* shown(const engine::Ref<T>& r) {
  T* p = r.get();
  return p && p->gameObject().activeInHierarchy() ? p : nullptr;
}
engine::GameObject* shown(const engine::Ref<engine::GameObject>& r) {
  engine::GameObject* o = r.get();
  return o && o->activeInHierarchy() ? o : nullptr;
}
}  // namespace

void BattleBot::FindScreens(PokemonGameplay& g) {
  engine::World& w = gameObject().world();
  std::vector<engine::GameObject*>& roots = roots_;
  roots.clear();
  w.rootsOfScene(g.gameObject().sceneId(), roots);
  screens_ = Screens{};
  screens_.gameplay.reset(&g);
  screens_.chooser.reset(firstOf<PokemonChoosePanel>(w, roots));
  screens_.versus.reset(firstOf<PokemonVersusScreen>(w, roots));
  screens_.ingame.reset(firstOf<PokemonIngameScreen>(w, roots));
  screens_.tick.reset(firstOf<PokemonTickFrame>(w, roots));
  screens_.end.reset(firstOf<PokemonEndgameScreen>(w, roots));
  screens_.win.reset(firstOf<PokemonWinPanel>(w, roots));
  screens_.lose.reset(firstOf<PokemonLosePanel>(w, roots));
  screens_.board.reset(firstOf<PokemonFakeLeaderboard>(w, roots));
  screens_.winPvp.reset(w.findPath("PokemonCanvas/EndgameScreen/WinPvpPanel"));
  engine::GameObject* badgeScreen = w.findPath("PokemonCanvas/BadgeScreen");
  screens_.badges.reset(badgeScreen ? badgeScreen->getComponent<BadgesController>() : nullptr);
}

void BattleBot::Play(PokemonGameplay& g) {
  if (screens_.gameplay.get() != &g) FindScreens(g);
  current_.turns = g.Turns();
  if (g.Result() != PokemonGameplay::Outcome::Running) current_.won = g.Result() == PokemonGameplay::Outcome::Won;

  if (auto* badges = shown(screens_.badges)) {
    // The ceremony plays to its end; the bot closes when a player could.
    if (badges->CloseShown()) badges->OnClose();
    return;
  }
  if (auto* chooser = shown(screens_.chooser)) {
    auto* versus = screens_.versus.get();
    if (chooser->Choosable().empty()) {
      // No pet can battle: the only way on is No Thanks.
      if (versus) versus->OnClick_NoThanks();
      return;
    }
    // The strongest pets first, as many as the places hold.
    const GameConfigsSO& cfg = chooser->Config();
    std::vector<int>& best = best_;
    best.assign(chooser->Choosable().begin(), chooser->Choosable().end());
    // Strongest first, equals in list order (sorted in place: a stable sort would take
    // a buffer from the heap).
    for (std::size_t i = 1; i < best.size(); ++i)
      for (std::size_t j = i; j > 0 && cfg.PowerOf(best[j]) > cfg.PowerOf(best[j - 1]); --j) std::swap(best[j], best[j - 1]);
    if (best.size() > PokemonChoosePanel::kPlaces) best.resize(PokemonChoosePanel::kPlaces);
    // The choice changes while it is walked: a copy of it on the stack.
    std::array<int, PokemonChoosePanel::kPlaces> chosen{};
    const std::size_t chosenCount = std::min(chooser->selectedIds().size(), chosen.size());
    std::copy_n(chooser->selectedIds().begin(), chosenCount, chosen.begin());
    for (std::size_t i = 0; i < chosenCount; ++i)
      if (std::find(best.begin(), best.end(), chosen[i]) == best.end()) chooser->UnselectMonster(chosen[i]);
    for (int id : best) chooser->SelectMonster(id);
    if (versus) versus->OnClick_Fight();
    return;
  }
  if (auto* versus = shown(screens_.versus)) {
    versus->OnClick_Continue();
    return;
  }
  if (auto* screen = shown(screens_.ingame)) {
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
    auto* tick = screens_.tick.get();
    if (tick && tick->CurElement() == aimed_) {
      screen->OnClick_Attack();
      aimed_ = -1;
    }
    return;
  }
  if (auto* end = shown(screens_.end)) {
    endWait_ += engine::Time::unscaledDeltaTime();
    // The board stores the new place when its count starts; let it count first.
    if (auto* board = shown(screens_.board); board && (board->Counting() || endWait_ < 0.6f)) return;
    if (auto* win = shown(screens_.win)) {
      if (endWait_ < 3.1f) return;  // the plain claim shows after 3 s
      if (PreferencesManager::FreeSpinCount() <= 0)
        win->OnClick_AdsClaim();
      else
        win->OnClick_Claim();
    } else if (auto* lose = shown(screens_.lose)) {
      lose->OnClick_Home();
    } else if (shown(screens_.winPvp)) {
      end->OnClick_ClaimPvp();
    } else {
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
  if (!parts_->launcher) return;
  // A battle has been seen once: from here on --stats counts the heap allocations of
  // each frame, as a level run does after its first level.
  engine::FrameReport::endWarmUp();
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
