// Scene loading: replacing and additive loads, held activation, unloads, persistence.
#include <gtest/gtest.h>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
// Drives a SceneManager through whole engine frames and looks at the world's root objects to see
// which scenes are in. Each registered scene builds a single root named after it, so finding or
// missing that root tells whether the scene is loaded. Every test gets its own Engine, while the
// scene names are registered once for the suite. loadScene acts at once; the async calls return an
// operation that later frames bring to its end.
struct SceneTest : ::testing::Test {
  Engine engine;
  SceneManager& sm() { return engine.scenes(); }
  World& w() { return engine.world(); }
  static void SetUpTestSuite() {
    SceneManager::registerScene("A", [](World& w, const Scene&) { w.create("a-root"); });
    SceneManager::registerScene("B", [](World& w, const Scene&) { w.create("b-root"); });
    SceneManager::registerScene("Extra", [](World& w, const Scene&) { w.create("extra-root"); });
  }
};
}  // namespace

TEST_F(SceneTest, ReplacingLoadCompletesAFrameLaterAndKeepsPersistentObjects) {
  ASSERT_TRUE(sm().loadScene("A"));
  auto& keeper = w().create("keeper");
  w().dontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, so it can still be asked after the load, when
  // a plain pointer would dangle.
  Ref<GameObject> a(w().findRoot("a-root"));
  ASSERT_TRUE(a);

  auto op = sm().loadSceneAsync("B");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(a) << "nothing happens before the next frame";
  engine.frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(a);
  EXPECT_NE(w().findRoot("b-root"), nullptr);
  EXPECT_NE(w().findRoot("keeper"), nullptr);
  EXPECT_FALSE(sm().isLoaded("A"));
}

TEST_F(SceneTest, HeldActivationStopsAtPointNineAndGoesOnAtTimeScaleZero) {
  sm().loadScene("A");
  Time::setTimeScale(0);
  auto op = sm().loadSceneAsync("Extra", LoadMode::Additive);
  op->allowSceneActivation = false;
  engine.run(5, 0.02f);
  // A held load stops at 0.9 however many frames pass, and builds none of the scene's objects
  // until activation is allowed again.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(w().findRoot("extra-root"), nullptr);
  op->allowSceneActivation = true;
  engine.frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(w().findRoot("extra-root"), nullptr);
  EXPECT_NE(w().findRoot("a-root"), nullptr) << "additive keeps the scene below";

  auto un = sm().unloadSceneAsync("Extra");
  ASSERT_TRUE(un);
  engine.frame(0.02f);
  EXPECT_TRUE(un->isDone());
  EXPECT_EQ(w().findRoot("extra-root"), nullptr);
  EXPECT_NE(w().findRoot("a-root"), nullptr);
}

TEST_F(SceneTest, UnknownNamesLogAndReturnNone) {
  LogCapture cap;
  EXPECT_EQ(sm().loadSceneAsync("Nope"), nullptr);
  // A is registered, but this test has not loaded it, so the error differs from the one for an
  // unknown name.
  EXPECT_EQ(sm().unloadSceneAsync("A"), nullptr);
  EXPECT_FALSE(sm().loadScene("Nope"));
  EXPECT_TRUE(cap.contains(LogLevel::Error, "Scene \"Nope\" is not registered"));
  EXPECT_TRUE(cap.contains(LogLevel::Error, "Scene \"A\" is not loaded"));
}

TEST_F(SceneTest, PollingALoadWithADelayedCallWorksAtTimeScaleZero) {
  sm().loadScene("A");
  auto& poller = w().create("poller");
  w().dontDestroyOnLoad(poller);
  Time::setTimeScale(0);
  auto op = sm().loadSceneAsync("Extra", LoadMode::Additive);
  bool done = false;
  // The condition keeps its own copy of op. It is polled by frames and not by scaled time, so it
  // goes on at scale 0.
  engine.scheduler().when(poller, [op] { return op->isDone(); }, [&] { done = true; });
  engine.run(3, 0.02f);
  EXPECT_TRUE(done);
}
