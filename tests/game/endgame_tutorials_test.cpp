// The land's tutorial chain: where each stored state starts, what each lesson moves
// on to, what a finish leaves, and the ground arrow's strip for known ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/endgame_tutorials.h"
#include "game/endgame/land_lessons.h"
#include "game/meta/tut_indicator.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using PM = PreferencesManager;
using Status = EndgameTutorials::EndgameTutorialStatus;

namespace {

// What the player does between two looks at the hints.
enum class Act { Feed, Upgrade, Fight, Finish, NextVisit };

// Fixture for the land's tutorial chain. It wires one EndgameTutorials to five hint objects and a
// ground arrow, and the tests then drive it through raised lessons and visit calls, reading the
// result back from which hint objects are active.
class EndgameTutorialsTest : public ::testing::Test {
 protected:
  runner_test::World world;
  engine::GameObject *t2 = nullptr, *t3 = nullptr, *t4 = nullptr, *t6 = nullptr, *done = nullptr;
  engine::GameObject* runner = nullptr;
  TutIndicator* arrow = nullptr;
  EndgameTutorials* tut = nullptr;

  void SetUp() override {
    // Each hint starts inactive, so Shown() reads as empty until the chain itself switches
    // something on.
    auto hint = [&](const char* name) {
      auto& o = world.w().create(name);
      o.transform().setPosition(engine::vec3(0, 0, 10));
      o.setActive(false);
      return &o;
    };
    t2 = hint("Tutorial2");
    t3 = hint("Tutorial3");
    t4 = hint("Tutorial4");
    t6 = hint("Tutorial6");
    done = hint("DonePanel");
    runner = &world.w().create("Runner");
    auto& arrowObject = world.w().create("Arrow");
    arrow = &arrowObject.addComponent<TutIndicator>();
    // The arrow gets a player end but no mesh renderer here. These tests check its target and its
    // active flag, while the strip's geometry is covered by the TutIndicatorTest cases below.
    arrow->playerTransform.reset(runner);
    auto& o = world.w().create("EndgameTutorials");
    tut = &o.addComponent<EndgameTutorials>();
    // The initializer is positional and five of its entries share one pointer type, so a swapped
    // pair would still compile. Note that the done panel sits third, between t3 and t4.
    tut->Connect({t2, t3, done, t4, t6, arrow});
    world.runFor(0.02f);
  }

  // The hints on show, by name, e.g. "t4 done".
  std::string Shown() const {
    std::string s;
    // Names are appended in the fixed order of the calls below, whatever order the hints were
    // switched on in. With t4 and done active the result is "t4 done", and with nothing active it
    // is the empty string.
    auto add = [&](engine::GameObject* o, const char* n) {
      if (!o->activeSelf()) return;
      if (!s.empty()) s += ' ';
      s += n;
    };
    add(t2, "t2");
    add(t3, "t3");
    add(t4, "t4");
    add(t6, "t6");
    add(done, "done");
    return s;
  }

  // Finish reaches the pad first and then ends the visit. NextVisit repeats Init and StartEndgame
  // without touching the stored flags, so a later visit starts from whatever the earlier steps
  // saved.
  void Do(Act a) {
    switch (a) {
      case Act::Feed: LandLessons::Raise(LandLesson::Feed); break;
      case Act::Upgrade: LandLessons::Raise(LandLesson::Upgrade); break;
      case Act::Fight: LandLessons::Raise(LandLesson::Fight); break;
      case Act::Finish:
        tut->OnFinishReached();
        tut->FinishEndgame();
        break;
      case Act::NextVisit:
        tut->Init();
        tut->StartEndgame();
        break;
    }
  }
};

TEST_F(EndgameTutorialsTest, EachStoredStateRunsItsChain) {
  struct Step {
    Act act;
    const char* shown;
  };
  // The done flags are written to the preferences before Init, and the after flags are what must
  // be stored once all steps have run. For example, the level 9 row with only step 2 done goes t3,
  // t6 on Upgrade, still t6 after Finish, t6 again on the next visit because Init has by then
  // marked step 4, and done on Fight.
  struct Case {
    const char* name;
    int level;
    bool done2, done3, done4, done6;
    const char* atStart;
    std::vector<Step> steps;
    bool after2, after3, after4, after6;
  } cases[] = {
      {"level 12, steps 2 3 4 done: the trainer, then only the complete button", 12, true, true, true, false, "t6",
       {{Act::Fight, "done"}, {Act::Finish, ""}}, true, true, true, true},
      {"level 12, only step 2 done: 3, then 6, then 4, then finish", 12, true, false, false, false, "t3",
       {{Act::Upgrade, "t6"}, {Act::Fight, "t4 done"}, {Act::Finish, ""}, {Act::NextVisit, "done"}}, true, true,
       true, true},
      {"level 3, steps 2 and 3 done: Init marks 4, the visit starts finished", 3, true, true, false, false, "done",
       {{Act::Finish, ""}}, true, true, true, false},
      {"a new player: a lesson out of turn teaches nothing", 1, false, false, false, false, "t2",
       {{Act::Upgrade, "t2"}, {Act::Fight, "t2"}, {Act::Feed, "t3"}, {Act::Feed, "t3"}, {Act::Upgrade, "t4 done"},
        {Act::Finish, ""}},
       true, true, true, false},
      {"a visit left at step 3 resumes there", 1, false, false, false, false, "t2",
       {{Act::Feed, "t3"}, {Act::Finish, ""}, {Act::NextVisit, "t3"}}, true, false, false, false},
      {"level 9: the trainer after step 3, resumed there once Init has marked step 4", 9, true, false, false, false,
       "t3", {{Act::Upgrade, "t6"}, {Act::Finish, "t6"}, {Act::NextVisit, "t6"}, {Act::Fight, "done"}}, true, true,
       true, true},
      {"level 9, steps 2 3 6 done: Init marks 4, only the complete button", 9, true, true, false, true, "done",
       {{Act::Finish, ""}}, true, true, true, true},
      {"level 0 never marks step 4 by itself", 0, true, true, false, false, "t4 done",
       {{Act::Finish, ""}}, true, true, true, false},
  };
  // All rows share one fixture, so every stored value the chain starts from is written again for
  // each row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PM::SetLevel(c.level);
    PM::SetIsCompleteTut2(c.done2);
    PM::SetIsCompleteTut3(c.done3);
    PM::SetIsCompleteTut4(c.done4);
    PM::SetIsCompleteTut6(c.done6);
    // A row can end with hints on show, as the second one does with the done panel, so they are
    // hidden here before the next row expects an empty start.
    for (auto* o : {t2, t3, t4, t6, done}) o->setActive(false);
    tut->Init();
    EXPECT_EQ(Shown(), "") << "nothing shows before the visit";
    tut->StartEndgame();
    EXPECT_EQ(Shown(), c.atStart);
    // The index goes into the failure message, because the same act can occur twice in a row, as
    // Feed does for the new player.
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      Do(c.steps[i].act);
      EXPECT_EQ(Shown(), c.steps[i].shown) << "after step " << i;
    }
    EXPECT_EQ(PM::IsCompleteTut2(), c.after2);
    EXPECT_EQ(PM::IsCompleteTut3(), c.after3);
    EXPECT_EQ(PM::IsCompleteTut4(), c.after4);
    EXPECT_EQ(PM::IsCompleteTut6(), c.after6);
  }
}

// Just the level is set here, so the expectations rely on the step flags starting out unset: the
// first target must be t2.
TEST_F(EndgameTutorialsTest, LessonsOutsideAVisitTeachNothingAndTheArrowFollowsTheStep) {
  PM::SetLevel(1);
  tut->Init();
  LandLessons::Raise(LandLesson::Feed);  // a nest fed before the visit began
  EXPECT_FALSE(PM::IsCompleteTut2());
  EXPECT_FALSE(arrow->gameObject().activeSelf());
  tut->StartEndgame();
  // The arrow's target is compared with the hint object itself, so this checks which step it
  // points at and not merely that it is on show.
  EXPECT_EQ(arrow->tutTransform.get(), t2);
  EXPECT_TRUE(arrow->gameObject().activeSelf());
  LandLessons::Raise(LandLesson::Feed);
  EXPECT_EQ(arrow->tutTransform.get(), t3);
  LandLessons::Raise(LandLesson::Upgrade);
  EXPECT_EQ(arrow->tutTransform.get(), t4) << "the finish pad, not the screen's complete button";
  // Reaching the pad is enough to move the state to Finish and hide the arrow; FinishEndgame has
  // not been called yet at this point.
  tut->OnFinishReached();
  EXPECT_EQ(tut->Current(), Status::Finish);
  EXPECT_FALSE(arrow->gameObject().activeSelf()) << "no step, no arrow";
  tut->FinishEndgame();
  EXPECT_EQ(Shown(), "");
  // A lesson raised after the visit has ended must not restart the chain, so the state stays at
  // Finish.
  LandLessons::Raise(LandLesson::Feed);
  EXPECT_EQ(tut->Current(), Status::Finish);
}

// The strip is centred between the two ends and stretched along its local x. For the first row,
// from (0,0,0) to (3,0,4), the centre is (1.5,0,2), and both the x scale and the x tiling are 5,
// which gives one texture repeat per unit of length.
TEST(TutIndicatorTest, TheStripSpansTheEndsAndItsStripesScrollTowardTheTarget) {
  runner_test::World world;
  struct Case {
    const char* name;
    engine::vec3 from, to;
    float length;
  } cases[] = {
      {"3-4-5 on the ground", {0, 0, 0}, {3, 0, 4}, 5.0f},
      {"straight ahead, away from the origin", {2, 0, 1}, {2, 0, 13}, 12.0f},
      {"the same point", {1, 0, 1}, {1, 0, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& player = world.w().create("Player");
    auto& target = world.w().create("Target");
    player.transform().setPosition(c.from);
    target.transform().setPosition(c.to);
    auto& arrowObject = world.w().create("Arrow");
    auto& strip = arrowObject.addComponent<engine::ModelRenderer>();
    strip.setMesh("plane", engine::Material{});
    auto& arrow = arrowObject.addComponent<TutIndicator>();
    arrow.playerTransform.reset(&player);
    arrow.tutTransform.reset(&target);
    arrow.meshRenderer.reset(&strip);
    arrow.offsetTillingSpeed = 2.0f;
    arrow.Step();
    const engine::Transform& t = arrowObject.transform();
    const engine::vec3 mid = (c.from + c.to) * 0.5f;
    EXPECT_NEAR(t.position().x, mid.x, 1e-4f);
    EXPECT_NEAR(t.position().z, mid.z, 1e-4f);
    EXPECT_NEAR(t.localScale().x, c.length, 1e-4f);
    EXPECT_FLOAT_EQ(t.localScale().y, 1.0f);
    EXPECT_NEAR(strip.material().tiling.x, c.length, 1e-4f);
    EXPECT_FLOAT_EQ(strip.material().tiling.y, 1.0f);
    EXPECT_FLOAT_EQ(strip.material().offset.x, 0.0f) << "the first frame draws the start offset";
    // With both ends at the same point there is no direction to compare, and dividing by the
    // length would divide by zero.
    if (c.length > 0.0f) {
      const engine::vec3 along = (c.to - c.from) / c.length;
      const engine::vec3 x = t.right();
      // The dot product of two unit vectors is 1 when they point the same way and -1 when they are
      // opposed. Centre and length alone would not reveal a strip turned backwards.
      EXPECT_NEAR(x.x * along.x + x.y * along.y + x.z * along.z, 1.0f, 1e-4f) << "local x runs toward the target";
    }
    arrow.Step();
    // Step draws the current offset and then advances it, so the first step's movement shows up in
    // the second draw. The sign is negative, and the size is the speed of 2 times the fixed time
    // step.
    EXPECT_NEAR(strip.material().offset.x, -engine::Time::fixedDeltaTime() * 2.0f, 1e-6f);
    world.w().destroy(player);
    world.w().destroy(target);
    world.w().destroy(arrowObject);
  }
}

TEST(TutIndicatorTest, TheScrollRestartsOncePastMinus200AndAnEndMissingHidesTheStrip) {
  runner_test::World world;
  auto& player = world.w().create("Player");
  auto& target = world.w().create("Target");
  target.transform().setPosition(engine::vec3(0, 0, 4));
  auto& arrowObject = world.w().create("Arrow");
  auto& strip = arrowObject.addComponent<engine::ModelRenderer>();
  strip.setMesh("plane", engine::Material{});
  auto& arrow = arrowObject.addComponent<TutIndicator>();
  arrow.playerTransform.reset(&player);
  arrow.tutTransform.reset(&target);
  arrow.meshRenderer.reset(&strip);
  // Dividing by the time step cancels it out again, so the expected offsets do not depend on the
  // frame length.
  arrow.offsetTillingSpeed = 150.0f / engine::Time::fixedDeltaTime();  // -150 a frame
  // The draws go 0, then -150. The next advance gives -300, which is past -200, so the scroll
  // starts again at 0 and then reaches -150 once more.
  const float expectedDrawn[] = {0.0f, -150.0f, 0.0f, -150.0f};
  for (float drawn : expectedDrawn) {
    arrow.Step();
    EXPECT_NEAR(strip.material().offset.x, drawn, 1e-3f);
  }
  // Clearing one end while the strip is on show must make the next Step hide the renderer instead
  // of using the missing target.
  arrow.tutTransform.reset(nullptr);
  arrow.Step();
  EXPECT_FALSE(strip.visible);
}

}  // namespace
