// The words a player reads on the nests in the land (the boards of their areas, the
// gain label) are captions in every language; the other texts there carry numbers,
// signs and inline icons only. Checked on the real land during a visit, when the
// counters and the egg's countdown have been written.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/data/game_configs_so.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/caption_words.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;

namespace {

using caption_test::hasWord;

TEST(NestHasWord, TagsAreNotWords) {
  struct Case {
    const char* text;
    bool word;
  } cases[] = {{"<sprite=0>  2/5", false}, {"+6 <sprite=21>", false}, {"FIGHT", true}, {"x2", false},
               {"<color=#fff>Max</color>", true}};
  for (const Case& c : cases) EXPECT_EQ(hasWord(c.text), c.word) << c.text;
}

TEST(NestCaptions, EveryWordOnTheNestsIsACaptionInEveryLanguage) {
  runner_test::World world;
  auto ui = std::make_unique<engine::UI>(*world.engine);
  [[maybe_unused]] runner_test::TestPools pools = runner_test::AddTestPools(world.w());  // the land takes its items from these
  RunnerSetup runner = BuildRunner(world.w(), nullptr, nullptr);
  LandSetup land = BuildEndgameLand(world.w(), nullptr, *runner.player);
  auto paths = world.straightPaths(2);
  runner.player->Init(paths, {}, {});
  land.controller->InitEndgame(*runner.player);
  land.controller->PreStartEndgame();
  world.runFor(2.0f);
  ASSERT_TRUE(land.controller->InVisit());
  ASSERT_FALSE(land.nests.empty());

  std::set<std::string> keys;
  int texts = 0;
  for (PetNestController* nest : land.nests) {
    std::vector<engine::Text*> found;
    nest->gameObject().getComponentsInChildren(found, true);
    for (engine::Text* text : found) {
      ++texts;
      SCOPED_TRACE(nest->gameObject().name() + "/" + text->gameObject().name());
      caption_test::expectCaptionOrNoWord(*text, keys);
    }
  }
  EXPECT_GT(texts, 0);
  // The walk reached the boards: the "maximum" of a full area and the fight board.
  for (const char* key : {"nest_max", "nest_fight"}) EXPECT_TRUE(keys.count(key)) << key;
  for (auto& p : GameConfigsSO::Instance().petDatas)
    if (p) p->currentPetData = {};
}

}  // namespace
