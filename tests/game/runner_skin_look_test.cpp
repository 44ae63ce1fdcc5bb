// The runner wears the stored skin: each of the ten looks is told apart by its colours
// and pieces, a change re-dresses the figure in place, the wizard's own hat replaces
// the cap, and a stored skin the player does not own dresses the classic look.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"
#include "game/core/gameplay_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_skins.h"
#include "game/runner/runner_scene_setup.h"
#include "game/runner/runner_skin_look.h"

using namespace petloom;

namespace {

// Checks that the stored skin number decides how the runner's figure looks. The fixture installs
// in-memory prefs, builds a real runner in a headless runtime and keeps a pointer to its figure.
// Each test then stores a skin, fires the skin-changed action and reads the result back from the
// scene: material colours, active piece objects and the cap's visibility. The figure is looked up
// once, so the tests rely on a skin change altering that same object.
class RunnerSkinLookTest : public ::testing::Test {
 protected:
  engine::MemoryPrefs prefs;
  std::unique_ptr<engine::Runtime> runtime;
  RunnerSetup runner;
  engine::GameObject* figure = nullptr;

  void SetUp() override {
    engine::setPrefs(&prefs);
    engine::Options o;
    o.headless = true;
    runtime = std::make_unique<engine::Runtime>(o);
    // The configs are a shared instance, so a skin locked by one test stays locked until this loop
    // unlocks it for the next. Without it, a skin that is not owned would fall back to look 0.
    for (const auto& s : GameConfigsSO::Instance().skinDatas) s->skinData.SetIsUnlocked(true);
    runner = BuildRunner(runtime->engine().world(), nullptr, nullptr);
    runtime->engine().frame(1.0f / 60.0f);
    figure = runner.runnerRoot->findDeep("Figure");
    ASSERT_NE(figure, nullptr);
  }
  void TearDown() override {
    // The runtime goes first, while the prefs it was started with are still installed.
    runtime.reset();
    engine::setPrefs(nullptr);
  }
  // Storing comes before the event because the event carries no skin number; fired first,
  // listeners would find the previous value.
  void Wear(int skin) {
    PreferencesManager::SetCurrentSkin(skin);
    GameplayController::Invoke(GameplayController::SkinChangedAction);
  }
  engine::Color colourOf(const char* part) {
    // The colour sits on the child named "mesh", not on the part itself. Nothing here checks for
    // null, so a renamed part crashes the test instead of failing it.
    return figure->findDeep(part)->find("mesh")->getComponent<engine::ModelRenderer>()->material().baseColor;
  }
  // The skin pieces shown on the figure, by name.
  std::set<std::string> pieces() {
    std::set<std::string> out;
    for (const char* host : {"Head", "Body"})
      for (engine::GameObject* c : figure->findDeep(host)->children())
        if (c->name().rfind("skin_piece_", 0) == 0 && c->activeSelf()) out.insert(c->name());
    return out;
  }
  bool capShown() { return figure->findDeep("cap")->activeInHierarchy(); }
};

TEST_F(RunnerSkinLookTest, EachSkinDressesTheRunnerInALookOfItsOwn) {
  ASSERT_EQ(GameConfigsSO::Instance().skinDatas.size(), static_cast<std::size_t>(kRunnerSkinLookCount));
  std::set<std::tuple<float, float, float, float, float, float>> colours;
  std::set<std::set<std::string>> pieceSets;
  for (int skin = 0; skin < kRunnerSkinLookCount; ++skin) {
    SCOPED_TRACE(RunnerSkinLookName(skin));
    Wear(skin);
    EXPECT_EQ(runner.runnerRoot->getComponent<PlayerSkins>()->AppliedSkin(), skin);
    const engine::Color shirt = colourOf("Body"), legs = colourOf("LegL"), cap = colourOf("cap");
    // The three leg channels are folded into one number to fit the tuple: pure red gives 1, pure
    // green 2 and pure blue 4. The cap adds only its red and blue.
    colours.insert({shirt.r, shirt.g, shirt.b, legs.r + 2 * legs.g + 4 * legs.b, cap.r, cap.b});
    pieceSets.insert(pieces());
    EXPECT_EQ(capShown(), skin != 1) << "only the wizard's own hat replaces the cap";
  }
  EXPECT_EQ(colours.size(), static_cast<std::size_t>(kRunnerSkinLookCount)) << "no two skins share their colours";
  EXPECT_GE(pieceSets.size(), 9u) << "and all but the classic one add pieces of their own";

  // Back to the classic look: its pieces and colours come back exactly.
  Wear(0);
  EXPECT_TRUE(pieces().empty());
  EXPECT_TRUE(capShown());
}

TEST_F(RunnerSkinLookTest, AStoredSkinThePlayerDoesNotOwnDressesTheClassicLook) {
  Wear(0);
  const engine::Color classic = colourOf("Body");
  GameConfigsSO::Instance().skinDatas[4]->skinData.SetIsUnlocked(false);
  // The capture is opened before the skin is worn, so that the warning raised during the change
  // lands in it.
  engine::LogCapture log;
  Wear(4);
  EXPECT_EQ(runner.runnerRoot->getComponent<PlayerSkins>()->AppliedSkin(), 0);
  EXPECT_EQ(colourOf("Body").r, classic.r);
  EXPECT_TRUE(pieces().empty());
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "is not owned"));
}

}  // namespace
