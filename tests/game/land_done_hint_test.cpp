// The land's "tap to finish" hint beside the complete button is drawn under the HUD's
// popups: with the hint on show and a popup open, the popup's texts come after the
// hint's in the interface draw list, so the popup covers it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/nest_popups_setup.h"
#include "game/meta/lucky_wheel_popups.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;

namespace {

// The position in the draw list's interface commands of the last text reading `s`, or -1.
int LastTextCommand(const engine::DrawList& list, const std::string& s) {
  int found = -1;
  for (std::size_t i = 0; i < list.ui.size(); ++i) {
    const engine::UiCommand& c = list.ui[i];
    if (c.kind == engine::UiCommand::Kind::Text && list.text(list.texts[c.index]) == s) found = static_cast<int>(i);
  }
  return found;
}

// The first non-empty text under `o`.
std::string FirstText(engine::GameObject& o) {
  std::vector<engine::Text*> texts;
  o.getComponentsInChildren(texts, true);
  for (engine::Text* t : texts)
    if (!t->text.empty()) return t->text;
  return {};
}

TEST(LandDoneHint, EveryHudPopupIsDrawnOverIt) {
  runner_test::World world;
  auto ui = std::make_unique<engine::UI>(*world.engine);
  [[maybe_unused]] runner_test::TestPools pools = runner_test::AddTestPools(world.w());
  RunnerSetup runner = BuildRunner(world.w(), nullptr, nullptr);
  LandSetup land = BuildEndgameLand(world.w(), nullptr, *runner.player);
  auto paths = world.straightPaths(2);
  runner.player->Init(paths, {}, {});
  land.controller->InitEndgame(*runner.player);
  land.controller->PreStartEndgame();
  world.runFor(2.0f);
  ASSERT_TRUE(land.controller->InVisit());

  ASSERT_NE(land.hudRoot, nullptr);
  engine::GameObject* hint = land.hudRoot->find("DonePanel");
  ASSERT_NE(hint, nullptr);
  hint->setActive(true);
  const std::string hintText = FirstText(*hint);
  ASSERT_FALSE(hintText.empty());

  struct Case {
    const char* popup;
    engine::GameObject* object;
  } cases[] = {
      {"instant upgrade", land.hudRoot->find("InstantUpgradePopup")},
      {"lucky wheel offer", land.wheel.offerPopup ? &land.wheel.offerPopup->gameObject() : nullptr},
      {"lucky wheel prize", land.wheel.prizePopup ? &land.wheel.prizePopup->gameObject() : nullptr},
      {"level complete", land.hudRoot->find("CompletePanel")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    ASSERT_NE(c.object, nullptr);
    c.object->setActive(true);
    world.runFor(1.0f);  // past the popup's opening swell
    const std::string popupText = FirstText(*c.object);
    ASSERT_FALSE(popupText.empty());

    engine::DrawList list;
    ui->draw(list);
    const int hintAt = LastTextCommand(list, hintText);
    const int popupAt = LastTextCommand(list, popupText);
    ASSERT_GE(hintAt, 0) << "the hint is not drawn";
    ASSERT_GE(popupAt, 0) << "the popup is not drawn";
    EXPECT_LT(hintAt, popupAt) << "\"" << hintText << "\" is drawn over \"" << popupText << "\"";
    c.object->setActive(false);
  }
}

}  // namespace
