// The runner: placement, forward movement along the path queue, the start press,
// steering and lean input, jumps, stun and magnet timing, contact dispatch and the
// checked skin choices.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/haptics.h"
#include "engine/log/log.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/runner/attach_item.h"
#include "game/runner/contact_interfaces.h"
#include "game/runner/fixed_touch_field.h"
#include "game/runner/player_animation.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_follow_path.h"
#include "game/runner/player_input.h"
#include "game/runner/player_movement_x_axis.h"
#include "game/runner/player_tween_animation.h"
#include "game/runner/runner_scene_setup.h"
#include "game/data/stored_choices.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec3;

namespace {

class RunnerTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  RunnerSetup setup;
  int modules = 0, levels = 0;

  void SetUp() override { setup = BuildRunner(world.w(), nullptr, nullptr); }

  PlayerController& player() { return *setup.player; }
  PlayerFollowPath& follow() { return player().Parts().playerCartFollowPath; }

  // Puts the runner at the start of a new run on fresh paths. Tests call it again to restart. The
  // two counters keep counting across calls, so a test that compares them after a restart clears
  // them first.
  void place(int pathCount) {
    auto paths = world.straightPaths(pathCount);
    player().Init(paths, [this] { ++modules; }, [this] { ++levels; });
  }
  // Makes a pointer event that carries only a position, for calling the touch field directly
  // without going through the interface.
  engine::PointerEvent at(vec3 p) {
    engine::PointerEvent e;
    e.position = engine::vec2(p.x, p.y);
    return e;
  }
};

TEST_F(RunnerTest, PlacedRunnerStandsAtThreeQuartersFacingTheCamera) {
  place(2);
  // Three quarters of the 45-unit path is 0.75 x 45 = 33.75.
  EXPECT_NEAR(setup.runnerRoot->transform().position().z, 33.75f, 1e-4f);
  EXPECT_NEAR(player().Parts().playerModelTrans.transform().localEulerAngles().y, 180.0f, 1e-3f);
  EXPECT_FALSE(follow().IsMoving());
  EXPECT_TRUE(player().Parts().cartCollider.enabled());
  EXPECT_FALSE(player().Parts().endgameCollider.enabled());
  world.runFor(0.5f);
  EXPECT_NEAR(setup.runnerRoot->transform().position().z, 33.75f, 1e-4f) << "a placed runner waits";
}

// From 75 % of a 45-unit path at speed 20 the first module ends after 0.5625 s; the
// surplus distance is dropped.
TEST_F(RunnerTest, ModuleEndsAfterTheRemainingLengthAndDropsTheSurplus) {
  struct Case {
    float dt;
    int modules;
    float distance;
  } cases[] = {{0.5f, 0, 43.75f}, {0.5625f, 1, 0.0f}, {0.9f, 1, 0.0f}};
  for (const Case& c : cases) {
    modules = levels = 0;
    place(2);
    player().StartRun();
    // Moves the runner by one step of a chosen length, so the result does not depend on frame
    // times. 0.5 s covers 10 units and ends at 43.75. 0.5625 s covers 11.25 and reaches 45
    // exactly, which already ends the module. 0.9 s covers 18, and the 6.75 left over are not
    // carried into the next path.
    follow().MoveFollowPath(c.dt);
    EXPECT_EQ(modules, c.modules) << "dt " << c.dt;
    EXPECT_NEAR(follow().DistanceTravelled(), c.distance, 1e-3f) << "dt " << c.dt;
    EXPECT_EQ(levels, 0);
  }
}

TEST_F(RunnerTest, LevelCompletesOnceAfterTheLastPath) {
  place(2);
  player().StartRun();
  // 0.6 s at speed 20 is 12 units, enough for the 11.25 that remain. The next step covers 46
  // units, enough for a whole 45-unit path.
  follow().MoveFollowPath(0.6f);   // first module
  follow().MoveFollowPath(2.3f);   // whole second module
  EXPECT_EQ(modules, 2);
  EXPECT_EQ(levels, 0) << "the level is reported on the step after the last path";
  follow().MoveFollowPath(0.1f);
  // The step before this one reports the level. This extra step shows that it is not reported
  // again.
  follow().MoveFollowPath(0.1f);
  EXPECT_EQ(levels, 1);
  // A path added by recycling extends the run.
  modules = levels = 0;
  place(1);
  player().StartRun();
  // Adding the path before the first one ends leaves the queue with something to move on to, so
  // the later step runs along it instead of completing the level.
  player().AddNewdPath(world.straightPaths(1)[0]);
  follow().MoveFollowPath(0.6f);
  follow().MoveFollowPath(0.1f);
  EXPECT_EQ(modules, 1);
  EXPECT_EQ(levels, 0);
}

// With no path there is no module to finish, yet the level must still be reported, once, or a run
// without a road would never end. The warning is the only other trace.
TEST_F(RunnerTest, EmptyPathListEndsTheLevelCleanly) {
  engine::LogCapture log;
  player().Init(std::vector<engine::SplinePath*>{}, [this] { ++modules; }, [this] { ++levels; });
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "no road path"));
  player().StartRun();
  world.runFor(0.2f);
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(modules, 0);
}

TEST_F(RunnerTest, AbsurdSpeedsAreReplacedByDefaults) {
  engine::LogCapture log;
  // One value is negative and the other is not a number. A plain test for values below zero would
  // miss the second, because comparisons with NaN are false.
  follow().normalStep = -5.0f;
  follow().stunStep = NAN;
  place(1);
  player().StartRun();
  EXPECT_FLOAT_EQ(follow().CurrentStep(), 20.0f);
  player().StartStun(1.0f);
  EXPECT_FLOAT_EQ(follow().CurrentStep(), 10.0f);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "normalStep"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "stunStep"));
}

TEST_F(RunnerTest, FirstPressAfterArmingStartsTheGameOnce) {
  place(1);
  world.runFor(0.05f);  // start steps arm the input (enable and start both arm it)
  setup.input->Init();  // and arming again changes nothing
  FixedTouchField& field = *setup.touchField;
  // The first press starts the game and disarms the input, so the other two do nothing. That the
  // count is 1 also shows that arming twice does not queue two starts.
  for (int i = 0; i < 3; ++i) {
    field.onPointerDown(at(vec3(100, 100, 0)));
    field.onPointerUp(at(vec3(100, 100, 0)));
  }
  EXPECT_EQ(events.count(IngameEventType::StartGame), 1);
  EXPECT_FALSE(setup.input->IsStartArmed());
  setup.input->Init();  // the HUD re-arms after a restart
  field.onPointerDown(at(vec3(100, 100, 0)));
  EXPECT_EQ(events.count(IngameEventType::StartGame), 2);
}

// The new position is the old x plus the drag times the gain, with the gain limited to -1 to 1 and
// the result to -2.8 to 2.8. For example, 2.5 + 1 x 1 = 3.5 is cut to 2.8, and -2.5 - 9 = -11.5 to
// -2.8.
TEST_F(RunnerTest, SteeringGainIsLimitedToOneAndBoundsHold) {
  PlayerMovementXAxis& steer = player().Parts().playerMovementXAxis;
  auto& holder = *steer.modelHolder;
  struct Case {
    float gain, startX, d, expected;
  } cases[] = {
      {3.0f, 0.0f, 0.5f, 0.5f},     // gain above 1 moves by the drag itself
      {0.5f, 0.0f, 1.0f, 0.5f},
      {-2.0f, 0.0f, 0.5f, -0.5f},   // a negative gain steers the other way, also limited
      {1.0f, 2.5f, 1.0f, 2.8f},     // clamped at the right bound
      {1.0f, -2.5f, -9.0f, -2.8f},  // and the left one
  };
  for (const Case& c : cases) {
    steer.offsetDistanceX = c.gain;
    // Height and depth get values other than zero, so the checks below would notice if steering
    // overwrote them. Setting the holder anew also keeps one case from affecting the next.
    holder.transform().setLocalPosition(vec3(c.startX, 0.3f, 0.2f));
    steer.Steer(c.d);
    EXPECT_NEAR(holder.transform().localPosition().x, c.expected, 1e-5f) << "gain " << c.gain << " d " << c.d;
    EXPECT_FLOAT_EQ(holder.transform().localPosition().y, 0.3f);
    EXPECT_FLOAT_EQ(holder.transform().localPosition().z, 0.2f);
  }
}

TEST_F(RunnerTest, DragFeedsTheInputAndReleaseZeroesItAtOnce) {
  place(1);
  world.runFor(0.05f);
  FixedTouchField& field = *setup.touchField;
  // The pointer is put down and a frame passes before the field is pressed, so the move that
  // follows is measured from x 200 and gives 60 px, not the distance from some earlier position.
  engine::Input::pointerDown(-1, {200, 300});
  world.engine->frame(1.0f / 60.0f);
  field.onPointerDown(at(vec3(200, 300, 0)));
  player().StartRun();
  engine::Input::pointerMove(-1, {260, 300});
  world.engine->frame(1.0f / 60.0f);
  EXPECT_NEAR(field.TouchDist.x, 6.0f, 1e-4f) << "60 px at the default scale of 0.1";
  EXPECT_GT(setup.input->DistanceX, 0.0f);
  EXPECT_GT(setup.steeredHolder->transform().localPosition().x, 0.0f);
  // The finger stays down but does not move. The distance is that of one frame and not of the
  // whole drag, so it has to fall back to zero.
  world.engine->frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(field.TouchDist.x, 0.0f) << "no movement this frame";
  field.onPointerUp(at(vec3(260, 300, 0)));
  // Called directly, without a frame in between, to show that the release alone zeroes the input.
  // The frame that follows must then leave the holder where it is.
  setup.input->UpdateInput();
  EXPECT_FLOAT_EQ(setup.input->DistanceX, 0.0f);
  const float x = setup.steeredHolder->transform().localPosition().x;
  world.engine->frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(setup.steeredHolder->transform().localPosition().x, x);
  field.onPointerDown(at(vec3(0, 0, 0)));
  // Switching the field off in the middle of a press must end the press, because the matching
  // release may never reach a hidden object.
  field.gameObject().setActive(false);
  EXPECT_FALSE(field.IsPressed());
  EXPECT_EQ(field.LastTouchDist, engine::vec2(0.0f));
}

// The expected times fit count x 22.5 / speed + 0.25: two at speed 20 give 2.25 + 0.25 = 2.5, and
// one gives 1.125 + 0.25 = 1.375. At speed 0 that would divide by zero, so a fixed 0.1 is expected
// instead.
TEST(RunnerJump, HalfTimeFollowsCountAndSpeed) {
  struct Case {
    float count, speed, half;
  } cases[] = {{2, 20, 2.5f}, {1, 20, 1.375f}, {0, 20, 0.25f}, {2, 10, 4.75f}, {3, 0, 0.1f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(PlayerTweenAnimation::JumpHalfTime(c.count, c.speed), c.half) << c.count << " at " << c.speed;
}

TEST_F(RunnerTest, JumpRisesForHalfTheTimeAndLandsWithJogging) {
  place(4);
  player().StartRun();
  auto& lifted = *player().Parts().playerTweenAnimation.cartModel;
  player().DoJump(2.0f);  // 2.5 s up, 2.5 s down at speed 20
  EXPECT_TRUE(player().IsJumping());
  EXPECT_EQ(player().Parts().playerAnimation.LastTrigger(), "Fly");
  world.runFor(2.5f);
  EXPECT_NEAR(lifted.transform().localPosition().y, 4.0f, 0.05f);
  // This makes 4.9 s of a 5 s jump, so the runner is still in the air. The next 0.2 s carry it
  // past the landing.
  world.runFor(2.4f);
  EXPECT_TRUE(player().IsJumping());
  world.runFor(0.2f);
  EXPECT_FALSE(player().IsJumping());
  EXPECT_NEAR(lifted.transform().localPosition().y, 0.0f, 1e-4f);
  EXPECT_EQ(player().Parts().playerAnimation.LastTrigger(), "Jogging");
  EXPECT_EQ(events.count(AudioMainEventType::GroundLand), 1);
}

// If the second jump took the current height as its ground, the cart would come down to that
// height and float. Both jumps must return to zero.
TEST_F(RunnerTest, SecondJumpInTheAirStillLandsOnTheGround) {
  place(6);
  player().StartRun();
  auto& lifted = *player().Parts().playerTweenAnimation.cartModel;
  player().DoJump(1.0f);
  world.runFor(0.8f);
  // Makes sure the cart really is in the air at this point. On the ground, the second jump would
  // prove nothing.
  ASSERT_GT(lifted.transform().localPosition().y, 1.0f);
  player().DoJump(1.0f);
  // A jump with count 1 lasts 2 x 1.375 = 2.75 s, so 3 s are enough for the second one to finish.
  world.runFor(3.0f);
  EXPECT_FALSE(player().IsJumping());
  EXPECT_NEAR(lifted.transform().localPosition().y, 0.0f, 1e-4f);
}

TEST_F(RunnerTest, StunThatEndsInTheAirLastsUntilTheLanding) {
  place(6);
  player().StartRun();
  // The jump has to start before the stun, as its length depends on the speed at that moment: at
  // the stun speed of 10 it would last 9.5 s instead of 5.
  player().DoJump(2.0f);  // 5 s in the air
  world.runFor(0.1f);
  // On the ground this stun would end 1.1 s into the test. In the air it is held until the landing
  // at 5 s, and only then does the speed return to 20.
  player().StartStun(1.0f);
  EXPECT_FLOAT_EQ(follow().CurrentStep(), 10.0f);
  world.runFor(4.7f);
  EXPECT_TRUE(player().IsStun()) << "still in the air at 4.8 s";
  world.runFor(0.4f);
  EXPECT_FALSE(player().IsStun());
  EXPECT_FLOAT_EQ(follow().CurrentStep(), 20.0f);
}

TEST_F(RunnerTest, RepeatedStunAndMagnetRestartTheirTime) {
  place(6);
  player().StartRun();
  player().StartStun(1.0f);
  player().StartMagnetize(1.0f);
  // The second calls come at 0.8 s and move both ends from 1.0 s to 1.8 s. The check at 1.6 s
  // would fail if the first timers still counted, and at 2.0 s both effects must be over.
  world.runFor(0.8f);
  player().StartStun(1.0f);
  player().StartMagnetize(1.0f);
  world.runFor(0.8f);
  EXPECT_TRUE(player().IsStun());
  EXPECT_TRUE(player().IsMagnetize());
  EXPECT_TRUE(player().Parts().magneticCartCollider.enabled());
  world.runFor(0.4f);
  EXPECT_FALSE(player().IsStun());
  EXPECT_FALSE(player().IsMagnetize());
  EXPECT_FALSE(player().Parts().magneticCartCollider.enabled());
}

// Clearing the effects has to finish a jump properly: height, animation and the landing event all
// end as after a normal landing, and the event is sent once.
TEST_F(RunnerTest, RemoveAllEffectDuringAJumpLandsAtOnce) {
  place(6);
  player().StartRun();
  player().DoJump(2.0f);
  player().StartMagnetize(10.0f);
  world.runFor(1.0f);
  // Raises the runner's root as well, which the jump does not do by itself in this test. Landing
  // must bring both the root and the cart model back to zero.
  setup.runnerRoot->transform().setPosition(setup.runnerRoot->transform().position() + vec3(0, 2, 0));
  player().RemoveAllEffect();
  EXPECT_FALSE(player().IsJumping());
  EXPECT_FALSE(player().IsMagnetize());
  EXPECT_FLOAT_EQ(setup.runnerRoot->transform().position().y, 0.0f);
  EXPECT_NEAR(player().Parts().playerTweenAnimation.cartModel->transform().localPosition().y, 0.0f, 1e-4f);
  EXPECT_EQ(player().Parts().playerAnimation.LastTrigger(), "Jogging");
  EXPECT_EQ(events.count(AudioMainEventType::GroundLand), 1);
}

TEST_F(RunnerTest, DeathVibratesOnceAndHidesTheCharacterAndThePetHolderUntilTheRestart) {
  PreferencesManager::SetVibration(true);
  // The recorder is shared by the whole process, so entries of earlier tests would spoil the
  // comparison.
  engine::defaultHapticsRecorder().clear();
  place(4);
  player().StartRun();
  world.runFor(0.2f);
  player().DoDeath();
  player().DoDeath();  // a second monster touched in the same step
  EXPECT_EQ(engine::defaultHapticsRecorder().durations(), std::vector<int>{20});
  EXPECT_FALSE(player().Parts().playerModelTrans.activeSelf());
  EXPECT_FALSE(player().Parts().playerPetFollowTrans.activeSelf());
  EXPECT_TRUE(player().Parts().playerCartController.gameObject().activeInHierarchy()) << "the cart stays";
  // The loss is announced some time after the death, not at once, and only once although the death
  // was called twice.
  world.runFor(1.1f);
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 1);
  place(4);
  EXPECT_TRUE(player().Parts().playerModelTrans.activeSelf());
  EXPECT_TRUE(player().Parts().playerPetFollowTrans.activeSelf());
  // With vibration off the death is silent.
  PreferencesManager::SetVibration(false);
  player().StartRun();
  player().DoDeath();
  // The recorder was not cleared in between, so a count of 1 is still the vibration of the first
  // death.
  EXPECT_EQ(engine::defaultHapticsRecorder().count(), 1u);
}

// Two handlers on one touched object, told in component order on enter and on leave.
struct Recorder : engine::Component, IPlayerCartInteracable {
  // The list belongs to the test, which has to set it before the runner moves, because both
  // handlers write through it without a check. A plus marks entering, a minus leaving.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnCollideWithPlayerCart(PlayerController&) override { log->push_back(name + "+"); }
  void OnLeaveCollideWithPlayerCart(PlayerController&) override { log->push_back(name + "-"); }
};

TEST_F(RunnerTest, ContactsReachEveryInteractableComponentInOrder) {
  place(4);
  std::vector<std::string> log;
  auto& thing = world.w().create("Thing");
  // The box lies 6.25 units ahead of the start at 33.75. At speed 20 one second covers 20 units,
  // so the runner both enters and leaves it.
  thing.transform().setPosition(vec3(0, 1, 40));
  thing.addComponent<engine::Volume>().asBox(vec3(1)).setTrigger(true);
  auto& a = thing.addComponent<Recorder>();
  a.log = &log;
  a.name = "a";
  auto& b = thing.addComponent<Recorder>();
  b.log = &log;
  b.name = "b";
  player().StartRun();
  world.runFor(1.0f);
  // On leaving, the components are told in the order they were added, the same as on entering and
  // not in reverse.
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "b+", "a-", "b-"}));
}

// The volumes are hooked once when the runner is built: a restart, a deactivation of
// the runner and a stray second wiring do not make one touch count twice.
TEST_F(RunnerTest, RestartedRunnerTellsEachContactOnce) {
  place(4);
  setup.runnerRoot->setActive(false);
  setup.runnerRoot->setActive(true);
  place(4);
  {
    engine::LogCapture capture;
    // Wiring the same parts again must warn and hook nothing. With doubled hooks, the list below
    // would hold each entry twice.
    player().Wire(player().Parts());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warn, "wired a second time"));
  }
  std::vector<std::string> log;
  auto& thing = world.w().create("Thing");
  thing.transform().setPosition(vec3(0, 1, 40));
  thing.addComponent<engine::Volume>().asBox(vec3(1)).setTrigger(true);
  auto& a = thing.addComponent<Recorder>();
  a.log = &log;
  a.name = "a";
  player().StartRun();
  world.runFor(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-"}));
}

// ---- the stored skin and attach choices are checked before use ----

class SkinChoiceTest : public ::testing::Test {
 protected:
  // The stored choices live in memory for the length of one test. The preferences are set by
  // address, so TearDown detaches them before this member is destroyed.
  engine::MemoryPrefs store;
  GameConfigsSO config;
  void SetUp() override {
    engine::setPrefs(&store);
    // Three skins with ids 0 to 2, of which only the first is unlocked by default. That leaves one
    // that exists but is locked.
    for (int i = 0; i < 3; ++i) {
      auto s = std::make_shared<SkinSO>();
      s->skinData.id = i;
      s->skinData.isDefaultUnlock = i == 0;
      config.skinDatas.push_back(s);
    }
    // Four icons make 0 to 3 the valid attach items, so 4 is the first value out of range.
    config.iconItems.assign(4, "icon");
  }
  void TearDown() override { engine::setPrefs(nullptr); }
};

TEST_F(SkinChoiceTest, BadStoredSkinFallsBackToTheDefault) {
  config.skinDatas[2]->skinData.SetIsUnlocked(true);
  struct Case {
    int stored, expected;
    bool warns;
  } cases[] = {{0, 0, false}, {2, 2, false}, {1, 0, true}, {3, 0, true}, {57, 0, true}};
  // Skin 2 passes because it was unlocked above. Skin 1 exists but is locked, 3 is just past the
  // end and 57 far past it; these three fall back to 0 with a warning that names the stored key.
  for (const Case& c : cases) {
    engine::LogCapture log;
    PreferencesManager::SetCurrentSkin(c.stored);
    EXPECT_EQ(ValidCurrentSkin(config), c.expected) << "stored " << c.stored;
    EXPECT_EQ(log.contains(engine::LogLevel::Warn, "current_skin"), c.warns) << "stored " << c.stored;
  }
}

TEST_F(SkinChoiceTest, BadStoredAttachItemMeansNone) {
  PreferencesManager::SetSkinUnlock(1, false);  // owned
  struct Case {
    int stored, expected;
  } cases[] = {{1, 1}, {0, -1}, {3, -1}, {4, -1}, {400, -1}};
  // Being in range is not enough: 0 and 3 have icons but are not owned, so they count as none,
  // just like 4 and 400, which have no icon. Only item 1 is kept.
  for (const Case& c : cases) {
    PreferencesManager::SetCurrentAttachSkin(c.stored);
    EXPECT_EQ(ValidCurrentAttachSkin(config), c.expected) << "stored " << c.stored;
  }
  // Writes the value straight under its key, without the setter, so the check is tested on exactly
  // what the store may hold.
  store.setInt(std::string(PreferencesManager::CURRENT_ATTACK_ITEM), -1);
  EXPECT_EQ(ValidCurrentAttachSkin(config), -1);
}

}  // namespace

#include "engine/ui/ui_service.h"
#include "game/meta/ingame_hud.h"
#include "game/runner/autoplay_bot.h"

namespace {

// The bot presses the real touch field through the interface and steers home.
TEST(AutoplayBotTest, PressesToStartAndSteersToTheMiddle) {
  runner_test::World world;
  // The bot presses through the interface, so the interface must exist before the scene runs.
  engine::UI ui(*world.engine);
  runner_test::EventCounter events;
  RunnerSetupOptions options;
  options.autoplay = true;
  RunnerSetup setup = BuildRunner(world.w(), nullptr, nullptr, options);
  // Eight paths give 8 x 45 = 360 units, of which about 326 lie ahead of the start. At speed 20
  // that is over 16 s, so the run cannot end within the 5 s of this test.
  auto paths = world.straightPaths(8);
  setup.player->Init(paths, [] {}, [] {});
  // Stand-in for the flow: the run starts on StartGame.
  struct Starter : EventListener<IngameEvent> {
    PlayerController* p;
    void OnEvent(IngameEvent e) override {
      if (e.gameEventType == IngameEventType::StartGame) p->StartRun();
    }
  } starter;
  // The player is set before the listener is added, since the start event leads straight to a call
  // on it.
  starter.p = setup.player;
  AdvancedObserver::AddListener<IngameEvent>(&starter);
  world.runFor(1.0f);
  EXPECT_EQ(events.count(IngameEventType::StartGame), 1);
  ASSERT_TRUE(setup.player->Parts().playerCartFollowPath.IsMoving());
  // Pushes the holder close to the right bound of 2.8, so that only active steering can bring it
  // back within 0.3 of the middle.
  setup.steeredHolder->transform().setLocalPosition(vec3(2.5f, 0, 0));
  world.runFor(4.0f);
  EXPECT_LT(std::fabs(setup.steeredHolder->transform().localPosition().x), 0.3f);
  EXPECT_TRUE(setup.bot->Holding());
  // When the run input goes away the bot lets go.
  setup.hud->HideRunInput();
  // Gives the bot a few frames to notice that the input is gone. It then has to release its press
  // and not keep holding a hidden field.
  world.runFor(0.1f);
  EXPECT_FALSE(setup.bot->Holding());
  AdvancedObserver::RemoveListener<IngameEvent>(&starter);
}

}  // namespace
