// The arena over the main scene: opened from the main screen, the gameplay hidden while
// it is up, left with its back button (or Escape), and the money counter catching up on
// return; its result panels answer Escape and Enter.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/arena/auto_arena_hud_controller.h"
#include "game/arena/arena_scene_entry.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"
#include "game/core/game_events.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/preferences_manager.h"
#include "game/meta/main_hud_controller.h"
#include "game/scenes/register_scenes.h"
#include "tests/game/caption_words.h"

using namespace petloom;
using State = ArenaSceneEntry::State;

namespace {

struct MoneyListener : EventListener<HUDEvent> {
  int slowUpdates = 0;
  void OnEvent(HUDEvent e) override {
    if (e.hudEventType == HUDEventType::UpdateMoneySlowly && e.moneyCount == -1) ++slowUpdates;
  }
};

struct ArenaSceneTest : ::testing::Test {
  engine::Engine engine;
  MoneyListener money;
  engine::GameObject* gameplay = nullptr;

  static void SetUpTestSuite() { registerScenes(); }
  void SetUp() override {
    AdvancedObserver::ClearAllForTests();
    EventRegister::EventStartListening<HUDEvent>(&money);
    engine.scenes().loadScene("GameplayScene");
    gameplay = SingletonSceneManager::Instance()->gameplayScene.get();
    ASSERT_NE(gameplay, nullptr);
    ASSERT_NE(ArenaSceneEntry::Current(), nullptr);
  }
  void TearDown() override { EventRegister::EventStopListening<HUDEvent>(&money); }
  ArenaSceneEntry& entry() { return *ArenaSceneEntry::Current(); }
  void stepUntil(State s) {
    for (int i = 0; i < 20 && entry().CurrentState() != s; ++i) engine.frame(0.02f);
    ASSERT_EQ(entry().CurrentState(), s);
  }
  bool arenaUp() { return engine.scenes().isLoaded(kArenaSceneName); }
};

TEST_F(ArenaSceneTest, TheArenaButtonOpensItAndItsBackButtonReturnsWithTheMoneyCaughtUp) {
  PreferencesManager::SetIsCompleteTut5(false);
  MainHUDController* hud = engine.world().findFirst<MainHUDController>();
  ASSERT_NE(hud, nullptr);
  hud->OnButtonClick_Arena();
  EXPECT_FALSE(PreferencesManager::IsCompleteTut5()) << "the arena's own tutorial stores its completion";
  EXPECT_FALSE(entry().Open()) << "a second open while it loads is refused";
  stepUntil(State::Loaded);
  EXPECT_TRUE(arenaUp());
  EXPECT_FALSE(gameplay->activeSelf());
  const int before = money.slowUpdates;

  engine::GameObject* back = engine.world().findPath("AutoArena/AutoArenaHUD/ButtonBack");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->activeInHierarchy()) << "back is offered while the line-up is arranged";
  back->getComponent<engine::Button>()->click();
  stepUntil(State::None);
  EXPECT_FALSE(arenaUp());
  EXPECT_TRUE(gameplay->activeSelf());
  EXPECT_EQ(money.slowUpdates, before + 1);
  EXPECT_FALSE(entry().Close()) << "nothing to close";
}

TEST_F(ArenaSceneTest, TheFightHidesTheBackButtonUntilTheArenaIsSetUpAgain) {
  ASSERT_TRUE(entry().Open());
  stepUntil(State::Loaded);
  engine.frame(0.02f);
  engine::GameObject* back = engine.world().findPath("AutoArena/AutoArenaHUD/ButtonBack");
  ASSERT_NE(back, nullptr);
  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Start));
  EXPECT_FALSE(back->activeSelf());
  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::ReInit));
  EXPECT_TRUE(back->activeSelf());
}

// The main scene's keys sleep with the gameplay the arena hides: the arena reads its own.
TEST_F(ArenaSceneTest, EscapeAndEnterAnswerTheArenasScreens) {
  engine::InputSystem input(engine);
  engine::UI ui(engine);
  auto key = [&](engine::Key k) {
    engine::Input::pressKey(k);
    engine.frame(0.02f);
  };
  auto runFor = [&](float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) engine.frame(0.02f);
  };
  ASSERT_TRUE(entry().Open());
  stepUntil(State::Loaded);
  engine.frame(0.02f);
  auto* hud = engine.world().findFirst<AutoArenaHUDController>();
  engine::GameObject* lose = engine.world().findPath("AutoArena/AutoArenaHUD/LosePanel");
  engine::GameObject* win = engine.world().findPath("AutoArena/AutoArenaHUD/WinPanel");
  ASSERT_TRUE(hud && lose && win);

  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Start));
  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Lose));
  runFor(2.2f);
  ASSERT_TRUE(lose->activeInHierarchy());
  key(engine::Key::Enter);
  EXPECT_FALSE(lose->activeInHierarchy()) << "Enter is the lose panel's retry";

  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Start));
  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Win));
  runFor(2.2f);
  ASSERT_TRUE(win->activeInHierarchy());
  key(engine::Key::Escape);
  EXPECT_FALSE(hud->ClaimPending()) << "Escape waits while the claims are not shown yet";
  runFor(3.2f);
  key(engine::Key::Escape);
  EXPECT_TRUE(hud->ClaimPending() || !win->activeInHierarchy()) << "Escape is the plain claim";
  runFor(3.0f);  // the break advert, if one shows, lets the claim through when it closes
  for (int i = 0; i < 50 && win->activeInHierarchy(); ++i) {
    key(engine::Key::Escape);  // and Escape closes that advert
    runFor(0.5f);
  }
  ASSERT_FALSE(win->activeInHierarchy());

  key(engine::Key::Escape);  // the board again: Escape is its back button
  stepUntil(State::None);
  EXPECT_FALSE(arenaUp());
}

// Every word in the arena (the start button, the tutorial's hints, the result panels)
// is a caption with a text in every language; the other texts carry numbers and icons.
TEST_F(ArenaSceneTest, EveryWordInTheArenaIsACaptionInEveryLanguage) {
  ASSERT_TRUE(entry().Open());
  stepUntil(State::Loaded);
  engine.frame(0.02f);
  engine::GameObject* arena = engine.world().findPath("AutoArena");
  ASSERT_NE(arena, nullptr);
  std::vector<engine::Text*> found;
  arena->getComponentsInChildren(found, true);
  std::set<std::string> keys;
  for (engine::Text* text : found) {
    SCOPED_TRACE(text->gameObject().parent()->name() + "/" + text->gameObject().name());
    caption_test::expectCaptionOrNoWord(*text, keys);
  }
  // The walk reached the start button and the three hints of the arena's tutorial.
  for (const char* key : {"arena_fight", "arena_tut_drag", "arena_tut_drop", "arena_tut_press"})
    EXPECT_TRUE(keys.count(key)) << key;
}

}  // namespace
