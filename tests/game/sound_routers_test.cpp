// The scenes' sound routers on a recording sound device: the volume rule with sound
// off and on, a settings change heard at once, each request's sound, the restarted and
// looping sources, clicks of the interface, a missing clip, and the vibrations.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/device/haptics.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/audio/audio_arena_controller.h"
#include "game/audio/audio_auto_arena_controller.h"
#include "game/audio/audio_main_controller.h"
#include "game/audio/audio_routers.h"
#include "game/audio/audio_scene_setup.h"
#include "game/audio/dynamic_audio_auto_arena_effect.h"
#include "game/audio/vibration_extension.h"
#include "game/battle/pokemon_camera.h"
#include "game/core/advanced_observer.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/preferences_manager.h"
#include "tests/game/content_copy.h"

using namespace petloom;
using Kind = engine::AudioCall::Kind;

namespace {

// Each world.frame() passes this step in seconds, so 50 frames make one second and the 200 frames
// of the looping test make four.
constexpr float kDt = 0.02f;

// A headless engine whose sound device records every call, over an empty store.
struct SoundWorld {
  // Members are destroyed in reverse order, so the store goes last. The destructor body has
  // already unhooked it from the engine's prefs by then, before the audio and the engine are torn
  // down.
  engine::MemoryPrefs store;
  engine::Engine engine;
  // Ownership passes to the unique_ptr built in the constructor. This raw pointer stays only for
  // reading the recorded calls, so it must not be deleted here. It has to be declared before
  // audio, because members are initialised in declaration order and audio's initialiser reads it.
  engine::NullAudioBackend* device = new engine::NullAudioBackend(true);
  engine::Audio audio;

  // The shipped clips, rendered once for all the tests.
  static const std::vector<engine::AudioClipPtr>& shippedClips() {
    // A function-local static runs its lambda on the first call only, so later worlds reuse the
    // same clips and skip loading the whole library.
    static const std::vector<engine::AudioClipPtr> clips = [] {
      engine::SoundLibrary library;
      library.loadAll();
      std::vector<engine::AudioClipPtr> out;
      // The library is a local that ends with this lambda, so the clip handles are copied out. The
      // map's names are not needed, since each clip carries its own.
      for (const auto& [name, clip] : library.clips()) out.push_back(clip);
      return out;
    }();
    return clips;
  }

  // An empty soundDir means the shipped sounds: the default directory plus the clips already
  // rendered. Any other directory is used as it is and gets no clips added, which is how the
  // missing-clip test runs with an empty folder.
  explicit SoundWorld(bool soundOn = true, const std::string& soundDir = {})
      : audio(engine, std::unique_ptr<engine::AudioBackend>(device),
              soundDir.empty() ? engine::SoundLibrary::defaultDirectory() : soundDir) {
    // The store has to be in place before SetSound below, so that the setting lands in this
    // world's store. Both come before a test builds its router, because a router takes its first
    // volumes from the setting.
    engine::setPrefs(&store);
    // The observer is reached through static calls and is not a member of this world, so it is
    // emptied here to start each test without listeners from another one.
    AdvancedObserver::ClearAllForTests();
    PreferencesManager::SetSound(soundOn);
    if (soundDir.empty())
      for (const auto& clip : shippedClips()) audio.sounds().add(clip);
  }
  // The routers leave the bus as the engine goes, after this.
  ~SoundWorld() { engine::setPrefs(nullptr); }
  engine::World& w() { return engine.world(); }
  void frame() { engine.frame(kDt); }
  // Calls of the last frame, of one kind and clip.
  std::size_t lastFrame(Kind kind, std::string_view clip = {}) const {
    // Counts by adding a bool for each recorded call. An empty clip matches every name, and calls
    // stamped with an earlier frame number are ignored, so a test reads this right after the
    // frame() it is interested in.
    std::size_t n = 0;
    for (const auto& c : device->calls())
      n += c.frame == engine::Time::frameCount() && c.kind == kind && (clip.empty() || c.clip == clip);
    return n;
  }
  // Unlike lastFrame, this counts over all the frames still held by the recorder, so tests call
  // device->clear() first when earlier calls would disturb the number.
  std::size_t calls(Kind kind, std::string_view clip = {}) const { return device->count(kind, clip); }
};

std::vector<engine::AudioSource*> sourcesOf(engine::Component& router) {
  std::vector<engine::AudioSource*> out;
  router.gameObject().getComponents<engine::AudioSource>(out);
  return out;
}

// Returns the first source whose clip has this name, or null. Sources without a clip are skipped.
// Since the name is read now, a source is no longer found under its old name once its clip has
// been swapped.
engine::AudioSource* sourceWithClip(engine::Component& router, std::string_view clip) {
  for (auto* s : sourcesOf(router))
    if (s->clip() && s->clip()->name == clip) return s;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the volume rule

struct VolumeCase {
  const char* name;
  // The setting stored before the router is built, so the case checks the volumes a router starts
  // with and not a later change.
  bool sound;
  // Returning the base Component lets three different router types share one table and one test
  // body.
  std::function<engine::Component&(engine::World&)> build;
  // The level of each source with clip name (empty: a source without a clip).
  std::vector<std::pair<std::string, float>> levels;
};
// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages. Without it the struct would be shown as raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class VolumeRule : public ::testing::TestWithParam<VolumeCase> {};

// Compares the whole set of sources with the table, so a missing source, an extra one or a wrong
// level fails the case.
TEST_P(VolumeRule, EverySourceIsAtItsLevelWithSoundOnAndSilentWithSoundOff) {
  const VolumeCase& c = GetParam();
  SoundWorld world(c.sound);
  engine::Component& router = c.build(world.w());
  world.frame();  // the start step
  std::vector<std::pair<std::string, float>> seen;
  for (auto* s : sourcesOf(router)) seen.emplace_back(s->clip() ? s->clip()->name : "", s->volume());
  std::vector<std::pair<std::string, float>> expected;
  // One table serves both settings: with sound off each expected level becomes 0. For example,
  // auto_arena_off expects 0 for both the empty source and arena_theme, although the latter is
  // listed at 0.5.
  for (auto [clip, level] : c.levels) expected.emplace_back(clip, c.sound ? level : 0.0f);
  // Sorting both lists makes the order of the components irrelevant but keeps duplicates, so the
  // two clipless sources of the main router must both be present.
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

// Nine sources, two of them without a clip when the router starts. A source added to or removed
// from the main router needs a matching change here.
const std::vector<std::pair<std::string, float>> kMainLevels{
    {"theme", 1}, {"eat", 1}, {"feed", 1}, {"coin", 1}, {"hit", 1}, {"pop", 1}, {"", 1}, {"", 1}, {"earthquake", 1}};
const std::vector<std::pair<std::string, float>> kArenaLevels{{"", 1}, {"charging", 1}};
// The arena theme is the one entry in the three tables below full level, so it shows that a router
// keeps a level per source and does not set them all to 1.
const std::vector<std::pair<std::string, float>> kAutoArenaLevels{{"", 1}, {"arena_theme", 0.5f}};

// These wrappers give the three builders the single signature that the tables need: they fill in
// the second argument and return the router as its base class.
engine::Component& buildMain(engine::World& w) { return BuildAudioMainController(w, nullptr); }
engine::Component& buildArena(engine::World& w) { return BuildAudioArenaController(w, nullptr); }
engine::Component& buildAutoArena(engine::World& w) { return BuildAudioAutoArenaController(w, nullptr); }

// The last argument turns the case name into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, VolumeRule,
                         ::testing::Values(VolumeCase{"main_on", true, buildMain, kMainLevels},
                                           VolumeCase{"main_off", false, buildMain, kMainLevels},
                                           VolumeCase{"arena_on", true, buildArena, kArenaLevels},
                                           VolumeCase{"arena_off", false, buildArena, kArenaLevels},
                                           VolumeCase{"auto_arena_on", true, buildAutoArena, kAutoArenaLevels},
                                           VolumeCase{"auto_arena_off", false, buildAutoArena, kAutoArenaLevels}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the finish music

TEST(FinishMusic, LoopsAtFourTenthsAfterTheFinishSoundAndStaysSilentWithSoundOff) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    SoundWorld world(sound);
    AudioMainController& router = BuildAudioMainController(world.w(), nullptr);
    world.frame();
    // The request goes over the event bus here, while the next test calls PlaySoundFinish
    // directly.
    AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Finish, true));
    world.frame();
    engine::AudioSource* music = sourceWithClip(router, "land_music");
    ASSERT_NE(music, nullptr) << "the music source carries the finish music";
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), sound ? 0.4f : 0.0f);
    EXPECT_EQ(world.lastFrame(Kind::OneShot, "finish"), sound ? 1u : 0u) << "a silent one-shot is not sent";
    // The music differs from the one-shot above: with sound off its Play is still expected, at
    // volume 0, so that turning sound on later can make it audible without a new start.
    ASSERT_EQ(world.lastFrame(Kind::Play, "land_music"), 1u);
    // Checks the volume the device was given at the start as well as the one stored on the source,
    // since a right value set too late would still let a loud start through.
    for (const auto& c : world.device->calls())
      if (c.kind == Kind::Play && c.clip == "land_music") {
        EXPECT_FLOAT_EQ(c.volume, sound ? 0.4f : 0.0f);
      }
  }
}

TEST(FinishMusic, ReapplyingTheSettingKeepsTheFinishMusicAtItsLevel) {
  SoundWorld world(true);
  AudioMainController& router = BuildAudioMainController(world.w(), nullptr);
  world.frame();
  // The pointer is taken while the source still holds the theme. The finish puts another clip on
  // the same source, so a later search for "theme" would not find it.
  engine::AudioSource* music = sourceWithClip(router, "theme");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->volume(), 1.0f) << "the run's music before the finish";
  router.PlaySoundFinish();
  struct Step {
    bool sound;
    float music;
  };
  // The last step is the telling one: after 0.4 and 0 the level must return to 0.4. A router that
  // remembered only the run's level would come back at 1.
  for (Step s : {Step{true, 0.4f}, Step{false, 0.0f}, Step{true, 0.4f}}) {
    // The setting is stored first and then applied, because ChangeSoundVolumnAll works from the
    // stored value.
    PreferencesManager::SetSound(s.sound);
    AudioRouters::ChangeSoundVolumnAll();
    EXPECT_FLOAT_EQ(music->volume(), s.music) << "sound " << s.sound;
  }
}

// ---------------------------------------------------------------- a change heard at once

TEST(SoundSetting, AChangeReachesEveryLiveRouterAtOnceAndADisabledOneLeaves) {
  SoundWorld world(true);
  AudioMainController& main = BuildAudioMainController(world.w(), nullptr);
  AudioArenaController& arena = BuildAudioArenaController(world.w(), nullptr);
  AudioAutoArenaController& autoArena = BuildAudioAutoArenaController(world.w(), nullptr);
  world.frame();
  // Each live router registers itself, so the count shows that all three will be reached by the
  // one static call below.
  ASSERT_EQ(AudioRouters::Count(), 3u);
  world.device->clear();

  // Storing the value must leave the sources alone. The loop below looks at the first source of
  // each router, and only ChangeSoundVolumnAll brings them to 0.
  PreferencesManager::SetSound(false);
  for (auto* r : std::initializer_list<engine::Component*>{&main, &arena, &autoArena})
    EXPECT_GT(sourcesOf(*r).front()->volume(), 0.0f) << "a stored change alone is not applied";
  AudioRouters::ChangeSoundVolumnAll();
  for (auto* r : std::initializer_list<engine::Component*>{&main, &arena, &autoArena})
    for (auto* s : sourcesOf(*r)) EXPECT_EQ(s->volume(), 0.0f) << r->gameObject().name();
  world.frame();
  // Thirteen sources (9, 2 and 2) went to 0, yet one Volume call is expected: sources that are not
  // playing change their level without a call to the device.
  EXPECT_EQ(world.lastFrame(Kind::Volume), 1u) << "the playing music falls silent in the same frame";

  // A router that is off hears no change and is not called.
  arena.gameObject().setActive(false);
  // No frame runs between switching the object off and this check, so the router has to leave the
  // list during setActive itself.
  EXPECT_EQ(AudioRouters::Count(), 2u);
  PreferencesManager::SetSound(true);
  AudioRouters::ChangeSoundVolumnAll();
  EXPECT_EQ(sourcesOf(main).front()->volume(), 1.0f);
  // Enabled again, it reads the setting it missed.
  arena.gameObject().setActive(true);
  EXPECT_EQ(AudioRouters::Count(), 3u);
  // ChangeSoundVolumnAll is not called again after the arena router returns, so these levels must
  // come from its own activation. Without that it would stay silent at 0.
  for (auto* s : sourcesOf(arena)) EXPECT_EQ(s->volume(), 1.0f);
}

// ---------------------------------------------------------------- restarts and loops

TEST(MainRouter, FiveCoinsInOneFrameRestartTheCoinSoundOnceFromItsStart) {
  SoundWorld world(true);
  BuildAudioMainController(world.w(), nullptr);
  world.frame();
  // The coin sound sits on a source of its own. Five requests before one frame must therefore
  // reach the device as a single Play, not as five overlapping sounds.
  for (int i = 0; i < 5; ++i) AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EatCoin, true));
  world.frame();
  EXPECT_EQ(world.lastFrame(Kind::Play, "coin"), 1u);
  EXPECT_EQ(world.lastFrame(Kind::OneShot, "coin"), 0u) << "restarted, not stacked";
  // While it still sounds, five more: one stop, one start from the beginning.
  for (int i = 0; i < 5; ++i) AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EatCoin, true));
  world.frame();
  // Stop is counted for any clip, so this also shows that restarting the coin does not interrupt
  // another source.
  EXPECT_EQ(world.lastFrame(Kind::Stop), 1u);
  EXPECT_EQ(world.lastFrame(Kind::Play, "coin"), 1u);
}

struct LoopCase {
  const char* name;
  std::function<engine::Component&(engine::World&)> build;
  // The flag travels inside the event: true starts the loop and false ends it.
  std::function<void(bool)> raise;
  // Used twice: to find the Play call on the device and to find the source on the router.
  const char* clip;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
class LoopingSounds : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopingSounds, StopWhileSilentDoesNothingStartLoopsAndStopEndsIt) {
  const LoopCase& c = GetParam();
  SoundWorld world(true);
  engine::Component& router = c.build(world.w());
  world.frame();
  // Building and starting a router may already have reached the device. Those calls are dropped so
  // that the empty list below speaks only of the stop request.
  world.device->clear();
  c.raise(false);
  world.frame();
  EXPECT_TRUE(world.device->calls().empty()) << "nothing plays, so nothing is stopped";
  c.raise(true);
  world.frame();
  EXPECT_EQ(world.lastFrame(Kind::Play, c.clip), 1u);
  engine::AudioSource* loop = sourceWithClip(router, c.clip);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->loop());
  world.engine.run(200, kDt);  // four seconds: longer than the recipe
  // A clip that played just once would have ended by now, so this tests the loop in effect and not
  // only the flag read above.
  EXPECT_TRUE(loop->isPlaying());
  c.raise(false);
  world.frame();
  EXPECT_EQ(world.lastFrame(Kind::Stop), 1u);
  EXPECT_FALSE(loop->isPlaying());
}

// The two loops belong to different routers and event types, so the same start and stop rule is
// checked on both.
INSTANTIATE_TEST_SUITE_P(
    Table, LoopingSounds,
    ::testing::Values(
        LoopCase{"earthquake", buildMain,
                 [](bool on) { AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EarthQuake, on)); },
                 "earthquake"},
        LoopCase{"charging", buildArena,
                 [](bool on) { AdvancedObserver::TriggerEvent(AudioArenaEvent(AudioArenaEventType::Charging, on)); },
                 "charging"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- each request's sound

struct RequestCase {
  const char* name;
  std::function<engine::Component&(engine::World&)> build;
  // Takes no argument because the event is already captured inside, which lets requests of three
  // event types share the table.
  std::function<void()> raise;
  std::vector<std::pair<Kind, std::string>> heard;  // in the frame after the request
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }
class Requests : public ::testing::TestWithParam<RequestCase> {};

// The comparison covers every call of the frame, in order and of any kind. A stray Stop or Volume
// fails a case just as a wrong clip does.
TEST_P(Requests, EachRequestPlaysItsOwnSound) {
  const RequestCase& c = GetParam();
  SoundWorld world(true);
  c.build(world.w());
  world.frame();
  world.device->clear();
  c.raise();
  world.frame();
  std::vector<std::pair<Kind, std::string>> heard;
  for (const auto& call : world.device->calls()) heard.emplace_back(call.kind, call.clip);
  EXPECT_EQ(heard, c.heard);
}

// E is named by the caller and T is deduced from the argument. The type is captured by value, and
// the event is made with its flag set to true each time the function runs.
template <class E, class T>
std::function<void()> raiseOf(T type) {
  return [type] { AdvancedObserver::TriggerEvent(E(type, true)); };
}
// The auto arena's event is sent as it is, with no wrapper and no flag, so raiseOf does not fit
// it.
std::function<void()> autoArena(AudioAutoArenaEvent e) {
  return [e] { AdvancedObserver::TriggerEvent(e); };
}
// One-shots can overlap on a shared source. The restart form below expects a Play instead, for
// sounds that start again from the beginning.
std::vector<std::pair<Kind, std::string>> oneShot(const char* clip) { return {{Kind::OneShot, clip}}; }
std::vector<std::pair<Kind, std::string>> restart(const char* clip) { return {{Kind::Play, clip}}; }

using M = AudioMainEventType;
using A = AudioArenaEventType;
using AA = AudioAutoArenaEvent;
// An empty list means the request must make no sound, as for run. Request and clip names often
// differ: eat_item plays pop, start_fly plays whoosh and auto_unlock plays claim. The unlock case
// expects two one-shots, in exactly that order.
INSTANTIATE_TEST_SUITE_P(
    Table, Requests,
    ::testing::Values(
        RequestCase{"run", buildMain, raiseOf<AudioMainEvent>(M::Run), {}},
        RequestCase{"eat_fruit", buildMain, raiseOf<AudioMainEvent>(M::EatFruit), restart("eat")},
        RequestCase{"eat_item", buildMain, raiseOf<AudioMainEvent>(M::EatItem), restart("pop")},
        RequestCase{"hit", buildMain, raiseOf<AudioMainEvent>(M::Hit), restart("hit")},
        RequestCase{"feed_fruit", buildMain, raiseOf<AudioMainEvent>(M::FeedFruit), restart("feed")},
        RequestCase{"boosted_smoke", buildMain, raiseOf<AudioMainEvent>(M::BoostedRunSmoke), oneShot("boost_smoke")},
        RequestCase{"boosted_fire", buildMain, raiseOf<AudioMainEvent>(M::BoostedRunFire), oneShot("boost_fire")},
        RequestCase{"start_fly", buildMain, raiseOf<AudioMainEvent>(M::StartFly), oneShot("whoosh")},
        RequestCase{"ground_land", buildMain, raiseOf<AudioMainEvent>(M::GroundLand), oneShot("thud")},
        RequestCase{"evolve", buildMain, raiseOf<AudioMainEvent>(M::DragonRevolution), oneShot("evolve")},
        RequestCase{"unlock",
                    buildMain,
                    raiseOf<AudioMainEvent>(M::UnlockDragon),
                    {{Kind::OneShot, "unlock"}, {Kind::OneShot, "finish"}}},
        RequestCase{"summon", buildArena, raiseOf<AudioArenaEvent>(A::Summon), oneShot("summon")},
        RequestCase{"fire_fireball", buildArena, raiseOf<AudioArenaEvent>(A::FireFireball), oneShot("fire_fireball")},
        RequestCase{"fire_frostball", buildArena, raiseOf<AudioArenaEvent>(A::FireFrostball), oneShot("fire_frostball")},
        RequestCase{"fire_lightning", buildArena, raiseOf<AudioArenaEvent>(A::FireLightning), oneShot("fire_lightning")},
        RequestCase{"fire_water", buildArena, raiseOf<AudioArenaEvent>(A::FireWater), oneShot("fire_water")},
        RequestCase{"fire_shadow", buildArena, raiseOf<AudioArenaEvent>(A::FireShadow), oneShot("fire_shadow")},
        RequestCase{"explosion_fireball", buildArena, raiseOf<AudioArenaEvent>(A::ExplosionFireball),
                    oneShot("explosion_fire")},
        RequestCase{"explosion_frostball", buildArena, raiseOf<AudioArenaEvent>(A::ExplosionFrostball),
                    oneShot("explosion_frost")},
        RequestCase{"explosion_lightning", buildArena, raiseOf<AudioArenaEvent>(A::ExplosionLightning),
                    oneShot("explosion_lightning")},
        RequestCase{"explosion_water", buildArena, raiseOf<AudioArenaEvent>(A::ExplosionWater),
                    oneShot("explosion_water")},
        RequestCase{"explosion_shadow", buildArena, raiseOf<AudioArenaEvent>(A::ExplosionShadow),
                    oneShot("explosion_shadow")},
        RequestCase{"arena_win", buildArena, raiseOf<AudioArenaEvent>(A::Win), oneShot("win")},
        RequestCase{"arena_lose", buildArena, raiseOf<AudioArenaEvent>(A::Lose), oneShot("lose")},
        RequestCase{"arena_cheers", buildArena, raiseOf<AudioArenaEvent>(A::Cheers), oneShot("cheers")},
        RequestCase{"arena_awh", buildArena, raiseOf<AudioArenaEvent>(A::Awh), oneShot("awh")},
        RequestCase{"auto_theme", buildAutoArena, autoArena(AA::PlayTheme), restart("arena_theme")},
        RequestCase{"auto_start", buildAutoArena, autoArena(AA::Start), oneShot("arena_start")},
        RequestCase{"auto_win", buildAutoArena, autoArena(AA::Win), oneShot("win")},
        RequestCase{"auto_lose", buildAutoArena, autoArena(AA::Lose), oneShot("lose")},
        RequestCase{"auto_cheers", buildAutoArena, autoArena(AA::Cheers), oneShot("cheers")},
        RequestCase{"auto_awh", buildAutoArena, autoArena(AA::Awh), oneShot("awh")},
        RequestCase{"auto_click", buildAutoArena, autoArena(AA::Click), oneShot("click")},
        RequestCase{"auto_unlock", buildAutoArena, autoArena(AA::Unlock), oneShot("claim")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainRouter, AnInactiveRouterHearsNothing) {
  SoundWorld world(true);
  AudioMainController& router = BuildAudioMainController(world.w(), nullptr);
  world.frame();
  router.gameObject().setActive(false);
  // This frame lets whatever switching off causes reach the device, and the clear after it drops
  // those calls, so only the two requests below are judged.
  world.frame();
  world.device->clear();
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Hit, true));
  // Both ways in are tried: the event above over the bus, and a direct call on a router that is
  // switched off.
  router.PlaySoundButton();
  world.frame();
  EXPECT_TRUE(world.device->calls().empty());
}

// ---------------------------------------------------------------- interface clicks

TEST(MainRouter, ButtonsClickAndClaimButtonsPlayTheClaimSoundWhileTheRouterIsLive) {
  struct Case {
    const char* button;
    const char* clip;
  };
  SoundWorld world(true);
  AudioMainController& router = BuildAudioMainController(world.w(), nullptr);
  world.frame();
  for (Case c : {Case{"HomeButton", "click"}, Case{"ButtonX3Claim", "claim"}, Case{"ClaimButton", "claim"}}) {
    SCOPED_TRACE(c.button);
    // The test never connects the button to the router. The cases differ only in the name of the
    // button's object, and that name is what selects the clip.
    auto& b = world.w().create(c.button).addComponent<engine::Button>();
    world.device->clear();
    b.click();
    world.frame();
    // The total is checked beside the named clip, so a claim button that played the click as well
    // would give 2 here and fail.
    EXPECT_EQ(world.calls(Kind::OneShot), 1u);
    EXPECT_EQ(world.calls(Kind::OneShot, c.clip), 1u);
  }
  router.gameObject().setActive(false);
  world.device->clear();
  // This button is created after the router went off, so it covers a new button and not one the
  // router has already seen.
  world.w().create("HomeButton").addComponent<engine::Button>().click();
  world.frame();
  EXPECT_EQ(world.calls(Kind::OneShot), 0u) << "a click while the router is off is silent";
}

// ---------------------------------------------------------------- a missing clip

TEST(MissingClip, WarnsOncePerClipAndItsRequestsAreSkipped) {
  // The process id keeps test processes running at the same time from sharing, or deleting, each
  // other's folder.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("petloom_no_sounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  {
    // The capture is declared before the world so that it also sees warnings given while the audio
    // and the router are built. The enclosing block ends both before the folder is removed.
    engine::LogCapture log;
    SoundWorld world(true, empty.string());
    AudioMainController& router = BuildAudioMainController(world.w(), nullptr);
    world.frame();
    // A copy taken after the start frame. The whole list is compared again after the plays, so any
    // later warning shows up, whatever its text.
    const auto atBuild = log.warnings();
    for (int i = 0; i < 5; ++i) {
      AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EatCoin, true));
      // Unlocking asks for two one-shots, one of them finish, so this reaches a clip that the
      // finish request uses too. It must still have been warned about once only.
      AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::UnlockDragon, true));
      router.PlaySoundButton();
      world.frame();
    }
    EXPECT_EQ(log.warnings(), atBuild) << "no warning per play";
    // The quotes are part of the search, so a longer clip name containing one of these words is
    // not counted.
    for (const char* clip : {"'coin'", "'finish'", "'click'"}) {
      int n = 0;
      for (const auto& w : atBuild) n += w.find(clip) != std::string::npos;
      EXPECT_EQ(n, 1) << clip;
    }
    EXPECT_EQ(world.calls(Kind::Play) + world.calls(Kind::OneShot), 0u);
  }
  std::filesystem::remove_all(empty);
}

// ---------------------------------------------------------------- sound-making arena objects

TEST(DynamicArenaEffect, PlaysAtSixTenthsOnEachActivationOnlyWithSoundOn) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    SoundWorld world(sound);
    auto& o = world.w().create("Fireball");
    auto& source = o.addComponent<engine::AudioSource>();
    source.setClip("explosion_fire");
    // The object is switched off before the effect is added, so adding it is not itself an
    // activation. The two passes of the loop are then the only ones, which gives the 2 plays
    // expected below.
    o.setActive(false);
    o.addComponent<DynamicAudioAutoArenaEffect>(source);
    for (int i = 0; i < 2; ++i) {
      o.setActive(true);
      EXPECT_FLOAT_EQ(source.volume(), sound ? 0.6f : 0.0f);
      // Checked before any frame runs: the source must already be playing when setActive returns.
      // With sound off it must not start at all, unlike the finish music, which plays at 0.
      EXPECT_EQ(source.isPlaying(), sound);
      // The frame comes before the object is switched off again, so the device gets to see each
      // start.
      world.frame();
      o.setActive(false);
    }
    EXPECT_EQ(world.calls(Kind::Play, "explosion_fire"), sound ? 2u : 0u);
  }
}

// ---------------------------------------------------------------- vibration

struct VibrationCase {
  const char* name;
  // The world is passed for the camera case, which has to create an object. The other cases ignore
  // it.
  std::function<void(engine::World&)> call;
  int onMs;  // 0: never vibrates
};
void PrintTo(const VibrationCase& c, std::ostream* os) { *os << c.name; }
class Vibrations : public ::testing::TestWithParam<VibrationCase> {};

TEST_P(Vibrations, HitsVibrateTwentyMillisecondsOnlyWithTheSettingOn) {
  const VibrationCase& c = GetParam();
  SoundWorld world(true);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "vibration on" : "vibration off");
    PreferencesManager::SetVibration(on);
    // The recorder is shared by the whole process, so it is emptied for each setting. Otherwise
    // calls from an earlier pass or test would be counted.
    engine::defaultHapticsRecorder().clear();
    c.call(world.w());
    c.call(world.w());
    // The call is made twice, so a vibrating case expects {20, 20} with the setting on: each hit
    // vibrates and none are merged. With the setting off, or for a case with 0 such as eat_fruits,
    // the list stays empty.
    const std::vector<int> expected = on && c.onMs ? std::vector<int>{c.onMs, c.onMs} : std::vector<int>{};
    EXPECT_EQ(engine::defaultHapticsRecorder().durations(), expected);
  }
}

// The two eating cases must stay still even with vibration on. The camera case runs no frame, so
// Shake has to vibrate during the call itself.
INSTANTIATE_TEST_SUITE_P(
    Table, Vibrations,
    ::testing::Values(VibrationCase{"hit_obstacle", [](engine::World&) { VibrationExtension::VibHitObstacle(); }, 20},
                      VibrationCase{"attack_monster", [](engine::World&) { VibrationExtension::VibAttackMonster(); }, 20},
                      VibrationCase{"last_hit", [](engine::World&) { VibrationExtension::VibLastHit(); }, 20},
                      VibrationCase{"eat_fruits", [](engine::World&) { VibrationExtension::VibEatFruits(); }, 0},
                      VibrationCase{"eat_money", [](engine::World&) { VibrationExtension::VibEatMoney(); }, 0},
                      VibrationCase{"battle_camera_shake",
                                    [](engine::World& w) { w.create("Views").addComponent<PokemonCamera>().Shake(1.0f); },
                                    20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Vibrations, TheMainRouterStartsTheVibrationService) {
  SoundWorld world(true);
  // Cleared before the router is built, so the count of 1 below belongs to this router alone.
  engine::defaultHapticsRecorder().clear();
  BuildAudioMainController(world.w(), nullptr);
  world.frame();
  EXPECT_EQ(engine::defaultHapticsRecorder().initCount(), 1);
}

// ---------------------------------------------------------------- shipped clips

TEST(SoundContent, ShippedRecipesAreCompleteAndNeitherShrillNorClipping) {
  // The check reports through this list, one line per problem, so an empty list is a pass and a
  // failure prints all the lines.
  std::vector<std::string> lines;
  CheckSoundContent(assetsDir(), lines);
  EXPECT_TRUE(lines.empty()) << content_test::joined(lines);
}

TEST(SoundContent, AMissingShrillOrClippingRecipeIsNamed) {
  // The faults are put into a copy, which leaves the shipped recipes untouched.
  content_test::ContentCopy copy("sound_content");
  std::filesystem::remove(copy.dir() / "sounds" / "awh.json");
  // Index 1 is the second layer, so the check has to look beyond the first one to notice the 9000.
  copy.edit("sounds/summon.json", [](engine::Json& j) { j["layers"][1]["freqEnd"] = 9000; });
  copy.edit("sounds/thud.json", [](engine::Json& j) {
    // Full volume together with a doubled first layer pushes the summed samples past the limit,
    // which shows only once the sound is rendered.
    j["volume"] = 1.0;
    j["layers"].push_back(j["layers"][0]);
  });
  std::vector<std::string> lines;
  CheckSoundContent(copy.dir(), lines);
  const std::string all = content_test::joined(lines);
  EXPECT_NE(all.find("AudioArenaController.soundAwh plays 'awh', which has no recipe"), std::string::npos) << all;
  EXPECT_NE(all.find("warning: sounds: " + (copy.dir() / "sounds" / "summon.json").string() + ": a tone reaches 9000"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("thud.json: "), std::string::npos) << all;
  EXPECT_NE(all.find("it clips"), std::string::npos) << all;
  // Three faults must give exactly three lines: none is reported twice and the untouched recipes
  // draw no complaint.
  EXPECT_EQ(lines.size(), 3u) << all;
}

TEST(SoundContent, WithoutRendersTheReadingChecksStillRun) {
  // What the start-up check sees: a missing or shrill recipe still, but not a sound
  // that only rendering shows silent or clipping.
  content_test::ContentCopy copy("sound_content_unrendered");
  std::filesystem::remove(copy.dir() / "sounds" / "awh.json");
  copy.edit("sounds/summon.json", [](engine::Json& j) { j["layers"][1]["freqEnd"] = 9000; });
  // A volume of 0 is readable in the recipe, but the test expects it to be reported only by the
  // pass that renders.
  copy.edit("sounds/thud.json", [](engine::Json& j) { j["volume"] = 0.0; });
  struct Case {
    bool render;
    bool silenceFound;
  };
  // The calls in the tests above leave out the third argument and still find clipping, so
  // rendering is the default and the quick check has to be asked for.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    // A new list for each pass, so the silence line found with rendering cannot be mistaken for a
    // result of the pass without it.
    std::vector<std::string> lines;
    CheckSoundContent(copy.dir(), lines, c.render);
    const std::string all = content_test::joined(lines);
    EXPECT_NE(all.find("which has no recipe"), std::string::npos) << all;
    EXPECT_NE(all.find("a tone reaches 9000"), std::string::npos) << all;
    // Comparing the two bools checks both directions: the line must be there with rendering and
    // must be absent without it.
    EXPECT_EQ(all.find("thud.json: renders to silence") != std::string::npos, c.silenceFound) << c.render << all;
  }
}
