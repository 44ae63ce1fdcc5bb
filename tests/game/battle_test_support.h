#pragma once
// A headless battle: the engine with all its services, an in-memory preference store,
// a stand-in gameplay root and the scene manager, and steps that play the battle
// through its screens the way a player would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/device/language.h"
#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_controller.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_ingame_screen.h"
#include "game/battle/pokemon_selection_gui.h"
#include "game/battle/pokemon_tick_frame.h"
#include "game/battle/pokemon_versus_screen.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/scenes/register_scenes.h"
#include "game/meta/badges_controller.h"
#include "engine/storage/files.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace battle_test {

using Manager = petloom::SingletonSceneManager;
using State = Manager::BattleState;
using Outcome = petloom::PokemonGameplay::Outcome;

class BattleTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { petloom::registerScenes(); }

  void SetUp() override {
    // Won badges are saved: each test writes into a folder of its own.
    dataDir = std::filesystem::temp_directory_path() /
              ("petloom-battletest-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    engine::files::setDataDir(dataDir);
    engine::setPrefs(&prefs);
    engine::setLanguage(engine::Language::Other);  // English texts unless a test picks one
    engine::Rng::seedAll(7);
    engine::Options o;
    o.headless = true;
    runtime = std::make_unique<engine::Runtime>(o);
    auto& w = world();
    gameplayRoot = &w.create("Gameplay");
    manager = &w.create("SingletonSceneManager").addComponent<Manager>();
    manager->gameplayScene.reset(gameplayRoot);
    // Pet progress lives in memory here; every test starts from a fresh install.
    for (auto& p : cfg().petDatas) saved.push_back(p->currentPetData);
  }
  void TearDown() override {
    runtime.reset();
    for (std::size_t i = 0; i < saved.size(); ++i) cfg().petDatas[i]->currentPetData = saved[i];
    engine::setPrefs(nullptr);
    engine::setLanguage(engine::Language::Other);
    engine::Time::setTimeScale(1.0f);
    engine::files::setDataDir({});
    std::filesystem::remove_all(dataDir);
  }

  // After a win over a trainer with a badge: lets the award play until its close button
  // shows and presses it. False when no badge screen was up or it never offered close.
  bool passBadgeScreen(float seconds = 15.0f) {
    auto* b = badges();
    if (!b || !b->gameObject().activeInHierarchy()) return false;
    if (!runUntil([&] { return b->CloseShown(); }, seconds)) return false;
    b->OnClose();
    frame();
    return true;
  }
  petloom::BadgesController* badges() {
    engine::GameObject* o = world().findPath("PokemonCanvas/BadgeScreen");
    return o ? o->getComponent<petloom::BadgesController>() : nullptr;
  }

  std::filesystem::path dataDir;
  engine::World& world() { return runtime->engine().world(); }
  static petloom::GameConfigsSO& cfg() { return petloom::GameConfigsSO::Instance(); }
  template <class T>
  T* find() {
    return world().findFirst<T>();
  }
  petloom::PokemonGameplay& gameplay() { return *petloom::PokemonGameplay::Instance(); }

  void frame() { runtime->engine().frame(1.0f / 60.0f); }
  // Steps until `done` holds (checked every frame) or `seconds` of frames ran.
  bool runUntil(const std::function<bool()>& done, float seconds = 30.0f) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  void run(float seconds) { runUntil([] { return false; }, seconds); }

  void openTrainer(int trainerId) {
    auto nest = std::make_shared<petloom::NestSO>();
    nest->id = "test_nest";
    for (const auto& t : cfg().trainerDatas)
      if (t->id == trainerId) nest->trainerSO = t;
    ASSERT_TRUE(nest->trainerSO) << trainerId;
    manager->isPvpMode = false;
    manager->SetNestSO(nest);
    load();
  }
  void openWild(int petId) {
    manager->isPvpMode = false;
    manager->SetPetSO(cfg().petDatas[static_cast<std::size_t>(petId)]);
    load();
  }
  void openPvp() {
    manager->isPvpMode = true;
    load();
  }
  void load() {
    ASSERT_TRUE(manager->LoadAdditivePokemonScene([this] { ++wins; }, [this] { ++losses; }, [this] { ++nones; }));
    ASSERT_TRUE(runUntil([&] { return manager->State() == State::Loaded; }, 2.0f));
    frame();  // the battle starts: the versus screen shows
  }

  // Continue, choose these pets, Fight.
  void fight(const std::vector<int>& ids) {
    auto* versus = find<petloom::PokemonVersusScreen>();
    ASSERT_NE(versus, nullptr);
    versus->OnClick_Continue();
    auto* chooser = find<petloom::PokemonChoosePanel>();
    ASSERT_NE(chooser, nullptr);
    for (int id : std::vector<int>(chooser->selectedIds())) chooser->UnselectMonster(id);
    for (int id : ids) chooser->SelectMonster(id);
    versus->OnClick_Fight();
    frame();
  }
  petloom::PokemonIngameScreen* ingame() { return find<petloom::PokemonIngameScreen>(); }
  // Waits for the card row and sends the first living card in.
  bool sendFirst() {
    if (!runUntil([&] { return ingame() && ingame()->SelectionPanelUp(); }, 10.0f)) return false;
    for (auto* card : ingame()->Selections())
      if (card->Alive()) {
        card->OnClick_Select();
        return true;
      }
    return false;
  }
  // Waits for the attack buttons, then presses Attack while the bar lights `element`.
  bool attackOn(int element) {
    if (!runUntil([&] { return ingame() && ingame()->AttackButtonsShown(); }, 15.0f)) return false;
    auto* tick = find<petloom::PokemonTickFrame>();
    if (!runUntil([&] { return tick->CurElement() == element; }, 3.0f)) return false;
    ingame()->OnClick_Attack();
    return gameplay().AttackLive();
  }
  // Plays the player's turns (each enemy monster at 1 health, so every hit kills, and the
  // player's out of reach) until the end.
  bool winBattle(const std::vector<int>& ids) {
    fight(ids);
    if (!sendFirst()) return false;
    return runUntil(
        [&] {
          if (gameplay().Result() != Outcome::Running) return true;
          if (auto* p = gameplay().currentPokemonPlayer.get()) p->currentHealth = 100000;
          if (ingame() && ingame()->AttackButtonsShown() && !gameplay().AttackLive()) {
            if (auto* e = gameplay().currentPokemonEnemy.get()) e->currentHealth = 1;
            ingame()->OnClick_Attack();
          }
          return false;
        },
        120.0f);
  }
  // Lets the enemy knock out every player monster (each left at 1 health) until the loss.
  bool loseBattle() {
    return runUntil(
        [&] {
          if (gameplay().Result() != Outcome::Running) return true;
          if (auto* p = gameplay().currentPokemonPlayer.get()) p->currentHealth = 1;
          if (ingame() && ingame()->SelectionPanelUp())
            for (auto* card : ingame()->Selections())
              if (card->Alive()) {
                card->OnClick_Select();
                break;
              }
          if (ingame() && ingame()->AttackButtonsShown() && !gameplay().AttackLive()) {
            // A weak hit, so the enemy's monster survives to strike back.
            if (auto* e = gameplay().currentPokemonEnemy.get()) e->currentHealth = 100000;
            ingame()->OnClick_Attack();
          }
          return false;
        },
        180.0f);
  }
  // The manager is back to no battle, time runs and the gameplay root shows.
  void expectBackInMainScene() {
    ASSERT_TRUE(runUntil([&] { return manager->State() == State::None; }, 3.0f));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gameplayRoot->activeSelf());
    EXPECT_EQ(petloom::PokemonGameplay::Instance(), nullptr);
  }

  engine::MemoryPrefs prefs;
  std::unique_ptr<engine::Runtime> runtime;
  engine::GameObject* gameplayRoot = nullptr;
  Manager* manager = nullptr;
  int wins = 0, losses = 0, nones = 0;
  std::vector<petloom::CurrentPetData> saved;
};

}  // namespace battle_test
