// The main screen's notice that progress cannot be saved: there for a store that
// opened read-only, never for one that saves, and gone for good once a run starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/language.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/save_refusals.h"
#include "engine/ui/text.h"
#include "game/core/advanced_observer.h"
#include "game/meta/save_unavailable_notice.h"
#include "tests/game/runner_test_support.h"

namespace fs = std::filesystem;
using namespace petloom;

namespace {

TEST(SaveUnavailableNotice, ShowsOnlyForAStoreThatCannotSaveAndOnlyUntilTheFirstRun) {
  struct Case {
    const char* name;
    bool diskRefusesWrites;
    bool shownAtStart;
  };
  const Case cases[] = {
      {"store that saves", false, false},
      {"store opened read-only", true, true},
  };
  // The language belongs to the whole process. It is fixed here because the title is compared with
  // its English text, and put back at the end for other tests.
  const engine::Language savedLanguage = engine::currentLanguage();
  engine::setLanguage(engine::Language::Other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::saving::resetRefusals();  // a session of its own for each case
    const fs::path dir = fs::temp_directory_path() / ("petloom-notice-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // Only opening for writing fails, so the store falls back to read-only instead of not opening
    // at all.
    if (c.diskRefusesWrites) engine::setSqliteFailureHook([](engine::SqliteStep s) { return s == engine::SqliteStep::OpenWritable; });
    std::unique_ptr<engine::Prefs> store;
    {
      engine::LogCapture quiet;
      store = engine::openSqlitePrefs(dir / "prefs.sqlite");
    }
    // Removed as soon as the store is open: from here on the store's own read-only state must be
    // enough.
    engine::setSqliteFailureHook(nullptr);
    // Confirms the set-up, since otherwise a notice that never shows could pass for the wrong
    // reason.
    ASSERT_EQ(store->readOnly(), c.diskRefusesWrites);

    runner_test::World world;
    engine::setPrefs(store.get());
    auto& hud = world.w().create("Hud");
    SaveUnavailableNotice& notice = BuildSaveUnavailableNotice(world.w(), hud);
    // A few frames, so the notice can settle before it is asked.
    world.runFor(0.1f);
    EXPECT_EQ(notice.Showing(), c.shownAtStart);
    if (c.shownAtStart) {
      const engine::GameObject* title = hud.findDeep("Title");
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->getComponent<engine::Text>()->text, "Progress cannot be saved right now");
    }

    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
    world.runFor(0.1f);
    EXPECT_FALSE(notice.Showing()) << "a run hides it";
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
    world.runFor(0.1f);
    EXPECT_FALSE(notice.Showing()) << "once per start: the next level does not bring it back";

    // The engine must let go of the store before it is destroyed, and the store must be closed
    // before its folder is deleted.
    engine::setPrefs(&world.store);
    store.reset();
    fs::remove_all(dir);
  }
  engine::setLanguage(savedLanguage);
}

// Saving that stops during the session (the disk fills up in a level) is told on the
// next main screen, once.
TEST(SaveUnavailableNotice, SavingRefusedMidSessionShowsOnTheNextMainScreenOnce) {
  const engine::Language savedLanguage = engine::currentLanguage();
  engine::setLanguage(engine::Language::Other);
  engine::saving::resetRefusals();
  const fs::path dir = fs::temp_directory_path() / ("petloom-notice-mid-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::unique_ptr<engine::Prefs> store = engine::openSqlitePrefs(dir / "prefs.sqlite");
  runner_test::World world;
  engine::setPrefs(store.get());
  auto& hud = world.w().create("Hud");
  SaveUnavailableNotice& notice = BuildSaveUnavailableNotice(world.w(), hud);
  world.runFor(0.1f);
  EXPECT_FALSE(notice.Showing());

  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  world.runFor(0.1f);
  // The store opened normally and starts refusing writes only now, during the run.
  engine::setSqliteFailureHook([](engine::SqliteStep s) { return s == engine::SqliteStep::Write; });
  {
    engine::LogCapture quiet;
    // One refused write is enough to make the notice due.
    store->setInt("coin", 10);
  }
  // Writes work again from here, so the notice shown later rests on the remembered refusal and not
  // on a disk that still fails.
  engine::setSqliteFailureHook(nullptr);
  EXPECT_FALSE(notice.Showing()) << "not in the middle of a run";
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  world.runFor(0.1f);
  // The restart leads back to the main screen, the first moment at which the refusal may be told.
  EXPECT_TRUE(notice.Showing());
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  world.runFor(0.1f);
  EXPECT_FALSE(notice.Showing());
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  world.runFor(0.1f);
  // No write has been refused since the notice was shown, so there is nothing new to tell.
  EXPECT_FALSE(notice.Showing()) << "told once";

  engine::setPrefs(&world.store);
  store.reset();
  fs::remove_all(dir);
  // Refusals are remembered for the whole process, and one left here would make the notice appear
  // in a later test.
  engine::saving::resetRefusals();
  engine::setLanguage(savedLanguage);
}

}  // namespace
