// Contract tests of animation controllers: parameters, transitions, exit times,
// events in scaled time, speed, rebind, data fallbacks and the procedural pose.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/anim_library.h"
#include "engine/anim/animator.h"
#include "engine/anim/animators.h"
#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// Most fixture tests play this controller, so its numbers are part of their expectations. Idle's
// event sits at 0.5 of a 1 s loop, and OnDone sits exactly at Attack's 0.4 s end to cover the
// boundary. The transition to Attack has an empty "from" and is taken from Idle without naming it,
// while "hit" is listed for Run alone. No transition leads to Victory, so tests reach it with
// crossFade.
constexpr const char* kFighter = R"({
  "initial": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true, "pose": "idle",
     "events": [{"time": 0.5, "fn": "OnIdle", "arg": 3}]},
    {"name": "Run", "length": 0.5, "loop": true, "pose": "run"},
    {"name": "Attack", "length": 0.4, "loop": false, "pose": "attack", "next": "Idle",
     "events": [{"time": 0.2, "fn": "OnAttack", "arg": 1}, {"time": 0.4, "fn": "OnDone"}]},
    {"name": "Hit", "length": 0.3, "loop": false, "pose": "hit", "next": "Run"},
    {"name": "Victory", "length": 1.0, "loop": true, "pose": "celebrate"}
  ],
  "transitions": [
    {"from": "", "to": "Attack", "trigger": "attack"},
    {"from": "Run", "to": "Hit", "trigger": "hit"},
    {"from": "Idle", "to": "Run", "bool": "Run", "value": true},
    {"from": "Run", "to": "Idle", "bool": "Run", "value": false}
  ]
})";

struct Fired {
  std::string fn;
  int arg;
  std::string state;  // animator state when it fired
};

// Runs animators on a real engine loop and records their events in the order they fire. The
// Animators service is built from the engine and declared after it, so it is also destroyed first.
// Time passes only when a test calls frame or run, which keeps state times predictable.
struct AnimFixture : ::testing::Test {
  Engine engine;
  Animators animators{engine};
  std::vector<Fired> fired;

  // Registers the JSON as an asset under the given name and puts an animator for it on a new
  // object. The handler reads a.state() while the event is being delivered, so a test can tell
  // whether an event came before or after a state change. It captures the animator by reference
  // and must not be called once that animator is gone.
  Animator& make(const char* json = kFighter, const char* name = "test_fighter") {
    const AnimControllerAsset* asset = AnimLibrary::add(name, json);
    auto& a = engine.world().create("figure").addComponent<Animator>(asset);
    a.onEvent([this, &a](std::string_view fn, int arg) {
      fired.push_back({std::string(fn), arg, std::string(a.state())});
    });
    return a;
  }
  int count(const std::string& fn) const {
    int n = 0;
    for (auto& f : fired) n += f.fn == fn;
    return n;
  }
  // The time scale is static and outlives the fixture, so a changed value would leak into the next
  // test's timing.
  void TearDown() override { Time::setTimeScale(1); }
};

}  // namespace

// ---------------------------------------------------------------- parameters

using AnimatorParams = AnimFixture;

// The trigger is set in Idle, where no transition can take it, and has to survive ten frames. Once
// the bool opens the way to Run, the trigger is taken one frame later, which shows that entering
// Run and leaving it again do not happen in the same frame.
TEST_F(AnimatorParams, TriggerStaysSetUntilATransitionConsumesIt) {
  Animator& a = make();
  a.setTrigger("hit");  // only a Run state can take it
  engine.run(10, 0.02f);
  EXPECT_EQ(a.state(), "Idle");
  EXPECT_TRUE(a.isTriggerSet("hit"));

  a.setBool("Run", true);
  engine.frame(0.02f);
  EXPECT_EQ(a.state(), "Run");
  engine.frame(0.02f);  // now the waiting trigger is taken
  EXPECT_EQ(a.state(), "Hit");
  EXPECT_FALSE(a.isTriggerSet("hit"));
}

// Covers two ways a trigger fails to cause a transition: resetTrigger removes it for good, while
// speed 0 merely postpones it. With speed back at 1, the trigger set during the freeze is taken on
// the next frame.
TEST_F(AnimatorParams, ResetTriggerCancelsAndFrozenAnimatorKeepsItsTrigger) {
  Animator& a = make();
  a.setTrigger("attack");
  a.resetTrigger("attack");
  engine.run(5, 0.02f);
  EXPECT_EQ(a.state(), "Idle");

  a.speed = 0;
  a.setTrigger("attack");
  engine.run(5, 0.02f);
  EXPECT_EQ(a.state(), "Idle");
  EXPECT_TRUE(a.isTriggerSet("attack"));
  a.speed = 1;
  engine.frame(0.02f);
  EXPECT_EQ(a.state(), "Attack");
  EXPECT_FALSE(a.isTriggerSet("attack"));
}

TEST_F(AnimatorParams, BoolTransitionsFollowTheValueWithoutRestartingTheState) {
  Animator& a = make();
  a.setBool("Run", true);
  engine.frame(0.1f);
  EXPECT_EQ(a.state(), "Run");
  // Still true: Run keeps playing rather than restarting each frame.
  a.setBool("Run", true);
  // The frame that enters Run also advances it by its full 0.1 s, so this second frame brings the
  // state time to 0.2. A restart would show 0.1 instead. Run lasts 0.5 s, so no wrap blurs the
  // reading.
  engine.frame(0.1f);
  EXPECT_NEAR(a.stateTime(), 0.2f, 1e-5);
  a.setBool("Run", false);
  engine.frame(0.1f);
  EXPECT_EQ(a.state(), "Idle");
  EXPECT_FALSE(a.getBool("Run"));
}

// Three calls use undeclared parameters but two warnings are expected: the repeated 'jump' is
// silent, and 'Fly' gets its own. The capture starts after make(), so messages from building the
// controller would not be counted. Reading the undeclared bool gives false.
TEST_F(AnimatorParams, UnknownParameterIsReportedOnceNamingController) {
  Animator& a = make();
  LogCapture log;
  a.setTrigger("jump");
  a.setTrigger("jump");
  a.setBool("Fly", true);
  ASSERT_EQ(log.warnings().size(), 2u);
  EXPECT_NE(log.warnings()[0].find("'jump'"), std::string::npos);
  EXPECT_NE(log.warnings()[0].find("test_fighter"), std::string::npos);
  EXPECT_FALSE(a.getBool("Fly"));
}

// ---------------------------------------------------------------- timing and events

using AnimatorTiming = AnimFixture;

TEST_F(AnimatorTiming, NonLoopingStateGoesToNextWhenItEndsCarryingLeftoverTime) {
  Animator& a = make();
  a.setTrigger("attack");
  engine.frame(0.1f);
  EXPECT_EQ(a.state(), "Attack");
  // The state is now at 0.35 s: past OnAttack at 0.2, but short of the 0.4 s end.
  engine.frame(0.25f);
  EXPECT_EQ(a.state(), "Attack");
  engine.frame(0.1f);  // 0.45 s into a 0.4 s state
  EXPECT_EQ(a.state(), "Idle");
  // 0.1 + 0.25 + 0.1 = 0.45 s, and Attack uses 0.4 of it. The remaining 0.05 s goes to Idle, so a
  // long frame does not make the sequence drift.
  EXPECT_NEAR(a.stateTime(), 0.05f, 1e-4);
  // Both attack events fired once, the one at the very end included, before Idle began.
  EXPECT_EQ(count("OnAttack"), 1);
  EXPECT_EQ(count("OnDone"), 1);
  // The recorded state proves that OnDone was delivered while Attack was still current. Idle's own
  // event at 0.5 is still far off, so OnDone is the last entry.
  EXPECT_EQ(fired.back().state, "Attack");
}

// Leaving out "loop" and "next" gives a state that ends and stays there. The run covers 2 s of a
// 0.5 s state, so the animator spends many frames at the end, where an event placed exactly on it
// could easily fire again.
TEST_F(AnimatorTiming, NonLoopingStateWithoutNextHoldsItsEndAndFiresNoMore) {
  Animator& a = make(R"({"initial":"Die","states":[{"name":"Die","length":0.5,
    "events":[{"time":0.5,"fn":"OnDead"}]}]})",
                     "test_die");
  engine.run(20, 0.1f);
  EXPECT_EQ(a.state(), "Die");
  EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
  EXPECT_EQ(count("OnDead"), 1);
}

// An event must fire for each cycle crossed, however the time is cut up. With 1.5 s steps, the
// first step crosses 0.5 and lands on 1.5, giving two events. The second goes from 1.5 to 3.0 and
// gives just the one at 2.5, since a time already reached must not count again.
TEST_F(AnimatorTiming, LoopEventsFireOncePerCycleWhateverTheFrameSteps) {
  struct Case {
    const char* name;
    float dt;
    int frames;
    float timeScale;
    int expected;  // events at 0.5, 1.5, 2.5 of a 1 s loop within 3 s of scaled time
  };
  // The rows expecting three events all cover 3 s of scaled time, for example 30 frames x 0.05 x
  // scale 2, or 60 x 0.1 x 0.5. The last row stops at 0.4 s, before the event at 0.5.
  const std::vector<Case> cases = {
      {"small steps", 0.02f, 150, 1.0f, 3},
      {"steps landing exactly on the event", 0.25f, 12, 1.0f, 3},
      {"half-cycle steps", 0.5f, 6, 1.0f, 3},
      {"steps longer than a cycle", 1.5f, 2, 1.0f, 3},
      {"one huge step", 3.0f, 1, 1.0f, 3},
      {"time scale 2 doubles the scaled time", 0.05f, 30, 2.0f, 3},
      {"time scale 0.5", 0.1f, 60, 0.5f, 3},
      {"time scale 0 fires nothing", 0.1f, 30, 0.0f, 0},
      {"just short of the first event", 0.1f, 4, 1.0f, 0},
  };
  for (const Case& c : cases) {
    fired.clear();
    Animator& a = make();
    Time::setTimeScale(c.timeScale);
    engine.run(c.frames, c.dt);
    Time::setTimeScale(1);
    EXPECT_EQ(count("OnIdle"), c.expected) << c.name;
    for (auto& f : fired) EXPECT_EQ(f.arg, 3) << c.name;
    // Each case needs a fresh animator that starts at time 0. The old one is destroyed so that it
    // cannot add events to the next case's count, and the zero-length frame runs the loop without
    // moving any state time.
    engine.world().destroy(a.gameObject());
    engine.frame(0);
  }
}

// Events at time 0 and at the full length fall on the same moment when a loop wraps, yet both must
// fire. The second frame reaches 0.2 and gives OnEnd for the old cycle and OnTick for the new one.
// The fourth does the same at 0.4, and the fifth stops at 0.5, inside the third cycle.
TEST_F(AnimatorTiming, EventAtTimeZeroFiresAtTheStartOfEveryCycle) {
  make(R"({"initial":"Tick","states":[{"name":"Tick","length":0.2,"loop":true,
    "events":[{"time":0,"fn":"OnTick","arg":0},{"time":0.2,"fn":"OnEnd","arg":0}]}]})",
       "test_tick");
  engine.run(5, 0.1f);  // cycles start at 0, 0.2, 0.4 → three starts, two ends
  EXPECT_EQ(count("OnTick"), 3);
  EXPECT_EQ(count("OnEnd"), 2);
}

TEST_F(AnimatorTiming, SpeedZeroFreezesTimeAndEvents) {
  Animator& a = make();
  engine.frame(0.3f);
  a.speed = 0;
  engine.run(50, 0.1f);
  EXPECT_NEAR(a.stateTime(), 0.3f, 1e-6);
  EXPECT_EQ(count("OnIdle"), 0);
  a.speed = 2;
  engine.frame(0.1f);  // 0.3 + 0.2 reaches 0.5
  EXPECT_NEAR(a.stateTime(), 0.5f, 1e-5);
  // 0.3 + 0.2 in floats may land a hair below 0.5, so the count is checked after one more small
  // step, which at speed 2 takes the state to about 0.52.
  engine.frame(0.01f);
  EXPECT_EQ(count("OnIdle"), 1);
}

// The state names a float parameter as its speed, so changing the parameter changes playback
// without touching the animator's own speed. Each 0.1 s frame advances 0.4 s, and the 4 s total
// crosses 0.5, 1.5, 2.5 and 3.5.
TEST_F(AnimatorTiming, StateSpeedParameterScalesPlayback) {
  Animator& a = make(R"({"initial":"Atk","parameters":[{"name":"attackSpeed","type":"float","default":1}],
    "states":[{"name":"Atk","length":1,"loop":true,"speedParam":"attackSpeed",
    "events":[{"time":0.5,"fn":"OnShot"}]}]})",
                     "test_speed");
  a.setFloat("attackSpeed", 4);
  engine.run(10, 0.1f);  // 1 s at 4x = 4 cycles
  EXPECT_EQ(count("OnShot"), 4);
  EXPECT_FLOAT_EQ(a.getFloat("attackSpeed"), 4);
}

TEST_F(AnimatorTiming, HandlerThatChangesStateEndsThePassWithoutReplayingEvents) {
  Animator& a = make();
  // This handler is added beside the one from make() and does not replace it: the count of OnIdle
  // below still comes from the recorder. Changing state from inside a handler alters the animator
  // while it is still working through the frame's events.
  a.onEvent([&a](std::string_view fn, int) {
    if (fn == "OnIdle") a.crossFade("Victory", 0.1f);
  });
  engine.frame(2.7f);  // would cross Idle's event three times without the switch
  EXPECT_EQ(a.state(), "Victory");
  EXPECT_EQ(count("OnIdle"), 1);
}

TEST_F(AnimatorTiming, EventsFireHeadlessWithNothingButTheLoop) {
  // Nothing but frames drives it: the battle flow depends on these.
  Animator& a = make();
  a.setTrigger("attack");
  // 25 frames of 0.02 s make 0.5 s, enough to play the whole 0.4 s attack. Idle then gets only
  // about 0.1 s, too little for its own event.
  engine.run(25, 0.02f);
  ASSERT_GE(fired.size(), 2u);
  EXPECT_EQ(fired[0].fn, "OnAttack");
  EXPECT_EQ(fired[0].arg, 1);
  EXPECT_EQ(fired[1].fn, "OnDone");
}

// ---------------------------------------------------------------- control

using AnimatorControl = AnimFixture;

// crossFade takes effect inside the call: state and time are checked with no frame in between, and
// the 0.3 s spent in Idle is not carried over. An unknown name leaves the current state alone and
// logs a warning that quotes it.
TEST_F(AnimatorControl, CrossFadeJumpsToAStateAndUnknownStatesAreReported) {
  Animator& a = make();
  engine.frame(0.3f);
  a.crossFade("Victory", 0.1f);
  EXPECT_EQ(a.state(), "Victory");
  EXPECT_EQ(a.stateTime(), 0.0f);
  LogCapture log;
  a.crossFade("Defeat", 0.1f);
  EXPECT_EQ(a.state(), "Victory");
  EXPECT_TRUE(log.contains(LogLevel::Warn, "'Defeat'"));
}

TEST_F(AnimatorControl, RebindReturnsToTheInitialStateWithParametersCleared) {
  Animator& a = make();
  a.setBool("Run", true);
  engine.frame(0.1f);
  // Run is the state that takes "hit", and the crossFade below leaves Run before another frame
  // passes. The trigger is therefore still waiting when rebind is called.
  a.setTrigger("hit");
  a.setTrigger("attack");
  a.crossFade("Victory", 0);
  engine.frame(0.1f);
  a.rebind();
  EXPECT_EQ(a.state(), "Idle");
  EXPECT_EQ(a.stateTime(), 0.0f);
  EXPECT_FALSE(a.getBool("Run"));
  EXPECT_FALSE(a.isTriggerSet("hit"));
  EXPECT_FALSE(a.isTriggerSet("attack"));
  // One more frame shows that the parameters are really cleared. Had "Run" stayed true, this frame
  // would have moved Idle straight back to Run.
  engine.frame(0.1f);
  EXPECT_EQ(a.state(), "Idle");
}

// Runs the same steps with both settings of keepStateOnDisable. No frame passes between
// re-enabling and the checks, so the reset has to be complete by the time setActive(true) returns.
// The state time is 0 either way: crossFade left it there, and the 0.3 s spent disabled must not
// count.
TEST_F(AnimatorControl, ReenablingStartsOverUnlessStateIsKept) {
  for (bool keep : {false, true}) {
    Animator& a = make();
    a.keepStateOnDisable = keep;
    a.crossFade("Victory", 0);
    a.setBool("Run", true);
    a.gameObject().setActive(false);
    engine.run(3, 0.1f);  // a disabled animator does not advance
    a.gameObject().setActive(true);
    EXPECT_EQ(a.state(), keep ? "Victory" : "Idle") << keep;
    EXPECT_EQ(a.getBool("Run"), keep) << keep;
    EXPECT_EQ(a.stateTime(), 0.0f) << keep;
  }
}

TEST_F(AnimatorControl, SteadyFramesAllocateNothing) {
  const AnimControllerAsset* asset = AnimLibrary::add("test_alloc", kFighter);
  auto& root = engine.world().create("figure");
  // These children give the pose something to move, so that posing is part of the measured work.
  for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) engine.world().create(part, &root);
  Animator& a = root.addComponent<Animator>(asset);
  // A plain counter stands in for the fixture's recorder, whose vector and strings would allocate
  // on their own and spoil the measurement. That is why this test does not use make().
  int events = 0;
  a.onEvent([&events](std::string_view, int) { ++events; });
  a.setBool("Run", true);
  engine.run(30, 0.05f);  // warm up
  const int warmEvents = events;
  const auto before = alloc_counter::count();
  // Run flips every ten frames and an attack is triggered every seventh, so the measured stretch
  // contains bool transitions, trigger transitions, natural state ends and events, not just one
  // state looping.
  for (int i = 0; i < 60; ++i) {
    a.setBool("Run", (i / 10) % 2 == 0);
    if (i % 7 == 0) a.setTrigger("attack");
    engine.frame(0.05f);
  }
  // The difference is taken before the first check, so nothing the test macros allocate can enter
  // it.
  const auto allocations = alloc_counter::count() - before;
  EXPECT_GT(events, warmEvents);  // events, transitions and poses all ran
  EXPECT_EQ(allocations, 0u);
}

// ---------------------------------------------------------------- data

TEST(AnimController, MissingStatesFallBackToTheInitialStateWithAMessage) {
  // A missing target and a missing source are repaired differently. "next" and "to" can point at
  // the initial state instead, but a transition from a state that does not exist could never be
  // taken, so it is removed. The capture has to exist before parsing, since that is when the
  // messages are logged.
  LogCapture log;
  const AnimControllerAsset a = parseAnimController(R"({"initial":"Idle","states":[
      {"name":"Idle","length":1,"loop":true},
      {"name":"Shoot","length":0.5,"next":"Reload"}],
    "transitions":[{"from":"","to":"Dance","trigger":"dance"},
                   {"from":"Swim","to":"Idle","trigger":"x"}]})",
                                                    "pet", "anim/pet.json");
  EXPECT_TRUE(log.contains(LogLevel::Warn, "anim/pet.json: states[1].next: unknown state 'Reload'"));
  EXPECT_TRUE(log.contains(LogLevel::Warn, "anim/pet.json: transitions[0].to: unknown state 'Dance'"));
  EXPECT_TRUE(log.contains(LogLevel::Warn, "anim/pet.json: transitions[1].from: unknown state 'Swim'"));
  EXPECT_EQ(a.states[1].nextIndex, a.initialIndex);
  ASSERT_EQ(a.transitions.size(), 1u);  // the one from an unknown state is dropped
  EXPECT_EQ(a.transitions[0].toIndex, a.initialIndex);
}

TEST(AnimController, BadDataGivesMessagesAndAPlayableController) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;
    const char* initial;
  };
  const std::vector<Case> cases = {
      {"malformed JSON", "{\"states\": [", "bad.json: invalid JSON", "Default"},
      {"not an object", "[1,2]", "bad.json: expected a JSON object", "Default"},
      {"unknown initial", R"({"initial":"Nope","states":[{"name":"A","loop":true}]})",
       "bad.json: initial: unknown state 'Nope'", "A"},
      {"negative length", R"({"initial":"A","states":[{"name":"A","length":-2,"loop":true}]})",
       "bad.json: states[0].length", "A"},
      {"length of the wrong type", R"({"initial":"A","states":[{"name":"A","length":"long"}]})",
       "bad.json: states[0].length: expected a number", "A"},
      {"event past the end", R"({"initial":"A","states":[{"name":"A","length":1,"events":[{"time":4,"fn":"F"}]}]})",
       "bad.json: states[0].events[0].time", "A"},
      {"unknown pose", R"({"initial":"A","states":[{"name":"A","pose":"moonwalk"}]})",
       "bad.json: states[0].pose: unknown pose style 'moonwalk'", "A"},
      {"transition without condition", R"({"initial":"A","states":[{"name":"A"}],"transitions":[{"to":"A"}]})",
       "bad.json: transitions[0]: needs a trigger or a bool", "A"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const AnimControllerAsset a = parseAnimController(c.json, "bad", "bad.json");
    EXPECT_TRUE(log.contains(LogLevel::Warn, c.message) || log.contains(LogLevel::Error, c.message)) << c.name;
    // Stops here on an empty list, because the next line indexes into it.
    ASSERT_FALSE(a.states.empty()) << c.name;
    EXPECT_EQ(a.states[a.initialIndex].name, c.initial) << c.name;
    for (auto& s : a.states) {
      EXPECT_GE(s.length, 0.0f) << c.name;
      // An event later than the state's end could never be reached. The row with an event at 4 in
      // a 1 s state checks that its time is brought into range.
      for (auto& e : s.events) EXPECT_LE(e.time, s.length) << c.name;
    }
  }
}

// The library's directory is static, so the test saves it and puts it back at the end. The process
// id in the folder name keeps test processes running side by side from sharing files.
TEST(AnimLibrary, LoadsOnceByNameAndReportsAMissingFile) {
  const auto saved = AnimLibrary::directory();
  const auto dir = std::filesystem::temp_directory_path() / ("petloom_anim_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before the library reads it.
  std::ofstream(dir / "walker.json") << R"({"initial":"Walk","states":[{"name":"Walk","length":2,"loop":true}]})";
  AnimLibrary::setDirectory(dir);

  const AnimControllerAsset* first = AnimLibrary::get("walker");
  std::filesystem::remove(dir / "walker.json");  // cached: the file is not read again
  EXPECT_EQ(AnimLibrary::get("walker"), first);
  EXPECT_EQ(first->states[0].name, "Walk");

  LogCapture log;
  const AnimControllerAsset* missing = AnimLibrary::get("ghost");
  EXPECT_TRUE(log.contains(LogLevel::Warn, "anim/ghost.json"));
  // A missing file still yields a controller with at least one state, so callers get something
  // they can play and not a null pointer.
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->states.empty());

  AnimLibrary::setDirectory(saved);
  std::filesystem::remove_all(dir);
}

TEST(AnimLibrary, ShippedControllersLoadWithoutWarnings) {
  const auto dir = std::filesystem::path(PETLOOM_SOURCE_DIR) / "assets" / "anim";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A new capture for each file ties any message to the controller that caused it. Any logged
    // line fails the check, whatever its level.
    LogCapture log;
    const AnimControllerAsset a = parseAnimController(text, entry.path().stem().string(), entry.path().string());
    EXPECT_TRUE(log.lines().empty()) << entry.path() << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_GE(a.states.size(), 1u);
  }
  // Without this, an empty folder would pass with nothing checked.
  EXPECT_GT(files, 0);
}

// ---------------------------------------------------------------- procedural pose

using AnimatorPose = AnimFixture;

TEST_F(AnimatorPose, PartsMoveFromRestAndReturnOnRebind) {
  Animator& a = make();
  auto& root = a.gameObject();
  auto& legL = engine.world().create("LegL", &root);
  auto& armR = engine.world().create("ArmR", &root);
  auto& body = engine.world().create("Body", &root);
  legL.transform().setLocalPosition(vec3(-0.2f, 0.3f, 0));
  armR.transform().setLocalPosition(vec3(0.4f, 1.0f, 0));
  // Parts are found when the animator first plays.
  const quat legRest = legL.transform().localRotation();
  const vec3 bodyRest = body.transform().localPosition();

  a.setBool("Run", true);
  // 8 x 0.016 = 0.128 s, about a quarter of Run's 0.5 s cycle, where the legs are well away from
  // rest.
  engine.run(8, 0.016f);  // into the stride
  EXPECT_GT(mathf::angleBetween(legL.transform().localRotation(), legRest), 5.0f);
  EXPECT_NE(body.transform().localPosition(), bodyRest);
  EXPECT_EQ(legL.transform().localPosition(), vec3(-0.2f, 0.3f, 0));  // legs swing in place

  a.rebind();
  // Exact equality is intended: rebind has to give back the rest pose itself, not something close
  // to it.
  EXPECT_EQ(legL.transform().localRotation(), legRest);
  EXPECT_EQ(body.transform().localPosition(), bodyRest);
}

// The first half checks that a part whose pose does not change is still written again after
// outside code moves it. The second half turns posing off and checks that states keep advancing
// while parts stay untouched.
TEST_F(AnimatorPose, AConstantPartIsPutBackWhenMovedAndUnseenPartsStayAtRest) {
  Animator& a = make();
  auto& body = engine.world().create("Body", &a.gameObject());
  auto& legL = engine.world().create("LegL", &a.gameObject());
  a.setBool("Run", true);
  engine.run(8, 0.016f);
  // The run leans the body by a fixed angle: something else turning it is undone next frame.
  const quat leaning = body.transform().localRotation();
  body.transform().setLocalRotation(quat(1, 0, 0, 0));
  engine.run(1, 0.016f);
  EXPECT_EQ(body.transform().localRotation(), leaning);

  // Unposed (a headless run), the same animator keeps playing but leaves its parts alone.
  a.rebind();
  animators.setPartsPosed(false);
  a.setBool("Run", true);
  engine.run(8, 0.016f);
  a.setTrigger("hit");
  // 30 x 0.016 = 0.48 s, longer than the 0.3 s Hit state, so the animator has gone through Hit and
  // come back to Run by its "next". This shows that the state logic does not depend on posing.
  engine.run(30, 0.016f);
  EXPECT_TRUE(a.isInState("Run"));
  EXPECT_EQ(legL.transform().localRotation(), quat(1, 0, 0, 0));
  EXPECT_EQ(body.transform().localPosition(), vec3(0.0f));
  EXPECT_EQ(body.transform().localRotation(), quat(1, 0, 0, 0));
  animators.setPartsPosed(true);
  engine.run(1, 0.016f);
  EXPECT_NE(body.transform().localRotation(), quat(1, 0, 0, 0)) << "posed again once asked";
}

// Movement is summed over several phases because a swinging part may pass through rest at any one
// of them. The name round trip makes sure each of these styles can be written in a controller's
// "pose" field.
TEST(PoseLayer, EveryStyleMovesSomethingAndNoneMovesNothing) {
  for (PoseStyle s : {PoseStyle::Idle, PoseStyle::Run, PoseStyle::Attack, PoseStyle::Eat, PoseStyle::Celebrate,
                      PoseStyle::Hit, PoseStyle::Fly}) {
    float motion = 0;
    for (float phase : {0.1f, 0.3f, 0.6f, 0.85f}) {
      const PoseSample p = samplePose(s, phase, phase, 1.0f);
      for (int i = 0; i < kPosePartCount; ++i) motion += glm::length(p.offset[i]) + glm::length(p.eulerDeg[i]);
    }
    EXPECT_GT(motion, 1.0f) << poseStyleName(s);
    PoseStyle back;
    ASSERT_TRUE(parsePoseStyle(poseStyleName(s), back));
    EXPECT_EQ(back, s);
  }
  const PoseSample none = samplePose(PoseStyle::None, 0.4f, 0.4f, 1.0f);
  for (int i = 0; i < kPosePartCount; ++i) {
    EXPECT_EQ(none.offset[i], vec3(0));
    EXPECT_EQ(none.eulerDeg[i], vec3(0));
  }
}
