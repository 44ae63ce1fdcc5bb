// The desktop window's rules that need no window: where the portrait picture sits in
// a window of any shape, what focus and minimising mean for the game, and the
// remembered window size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/letterbox.h"
#include "engine/app/window_presence.h"
#include "engine/app/window_size_pref.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"

using namespace engine;

namespace {

TEST(Letterbox, PortraitFillsOtherShapesGetBars) {
  // The picture may be anything from 9:16 to 9:21, and bars take up the rest. In 1280x720 the
  // width is 720 * 9 / 16 = 405 and the left bar (1280 - 405) / 2 = 437, rounded down. In 400x1000
  // the height is 400 * 21 / 9 = 933 and the bar 33. Sizes round to nearest (562.5 gives 563) but
  // never fall below 1, which keeps later divisions by the size valid.
  struct Case {
    const char* name;
    ivec2 window;
    ivec2 origin;
    ivec2 size;
  };
  const Case cases[] = {
      {"9:16 fills", {540, 960}, {0, 0}, {540, 960}},
      {"a tall phone (9:19.5) fills", {1080, 2340}, {0, 0}, {1080, 2340}},
      {"9:21 still fills", {900, 2100}, {0, 0}, {900, 2100}},
      {"landscape: bars left and right", {1280, 720}, {437, 0}, {405, 720}},
      {"square: bars left and right", {1000, 1000}, {218, 0}, {563, 1000}},
      {"taller than 9:21: bars above and below", {400, 1000}, {0, 33}, {400, 933}},
      {"one pixel high", {640, 1}, {319, 0}, {1, 1}},
      {"nothing at all", {0, 0}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::fit(c.window);
    EXPECT_EQ(box.origin, c.origin) << c.name;
    EXPECT_EQ(box.size, c.size) << c.name;
  }
}

// Mapping subtracts the picture's origin: 640 - 437 = 203. The left edge at 437 belongs to the
// picture, while 437 + 405 = 842 is already outside.
TEST(Letterbox, PointerMapsIntoThePictureAndBarsHoldNothing) {
  const Letterbox box = Letterbox::fit({1280, 720});  // picture at x 437..841
  // The window's middle is the picture's middle, so a button in the middle is hit.
  EXPECT_EQ(box.toPicture({640.0f, 360.0f}), vec2(203.0f, 360.0f));
  EXPECT_TRUE(box.contains({640.0f, 360.0f}));
  EXPECT_TRUE(box.contains({437.0f, 0.0f}));
  EXPECT_FALSE(box.contains({436.5f, 100.0f}));  // the left bar
  EXPECT_FALSE(box.contains({842.0f, 100.0f}));  // the right bar
  EXPECT_TRUE(box.hasBars({1280, 720}));
  EXPECT_FALSE(Letterbox::fit({540, 960}).hasBars({540, 960}));
}

// Records what the game hears as going to and coming back from the background.
struct PauseProbe : Component {
  // Must be set before the first pause reaches the component, since the callback uses it
  // unchecked. PresenceWorld does so as it creates the probe.
  std::vector<bool>* seen = nullptr;
  void onApplicationPause(bool paused) override { seen->push_back(paused); }
};

// Member order matters: audio and presence are built from the engine, and record must exist before
// audio takes ownership of it through the unique_ptr. The raw pointer here is only a view of it.
struct PresenceWorld {
  Engine engine;
  NullAudioBackend* record = new NullAudioBackend(true);
  Audio audio{engine, std::unique_ptr<AudioBackend>(record)};
  WindowPresence presence{engine, &audio};
  std::vector<bool> pauses;
  PresenceWorld() { engine.world().create("probe").addComponent<PauseProbe>().seen = &pauses; }
  void send(std::initializer_list<WindowEvent::Type> types) {
    for (WindowEvent::Type t : types) {
      WindowEvent e;
      e.type = t;
      presence.apply(e);
    }
    engine.frame(0.016f);  // the mixer hears the pause at the end of a frame
  }
};

TEST(WindowPresence, FocusAndMinimisingInATableOfSequences) {
  using T = WindowEvent::Type;
  struct Case {
    const char* name;
    std::vector<T> events;
    std::vector<bool> pauses;  // onApplicationPause calls, in order
    bool focused;
    bool silent;
    bool advances;  // the frame step reaches the game
  };
  const std::vector<Case> cases = {
      {"alt-tab away: silent and still, not the background", {T::FocusLost}, {}, false, true, false},
      {"alt-tab away and back: never the background", {T::FocusLost, T::FocusGained}, {}, true, false, true},
      {"minimise: the background", {T::FocusLost, T::Minimised}, {true}, false, true, false},
      {"minimise and restore: the background and the return",
       {T::FocusLost, T::Minimised, T::Restored, T::FocusGained},
       {true, false},
       true,
       false,
       true},
      {"restored without a minimise (end of a maximise, first show): nothing", {T::Restored}, {}, true, false, true},
      {"minimised twice counts once", {T::Minimised, T::Minimised}, {true}, true, true, false},
      {"a phone's background without focus events", {T::Minimised, T::Restored}, {true, false}, true, false, true},
  };
  for (const Case& c : cases) {
    PresenceWorld w;
    // One event per call, so a frame runs after each. A pause and its return are therefore seen
    // separately and can't cancel out within one frame.
    for (T t : c.events) w.send({t});
    EXPECT_EQ(w.pauses, c.pauses) << c.name;
    EXPECT_EQ(w.presence.focused(), c.focused) << c.name;
    EXPECT_EQ(w.audio.silent(), c.silent) << c.name;
    // Step is given a real frame time and must return zero while the game stands still. Focus
    // alone doesn't decide this: after two minimise events the window still counts as focused, yet
    // nothing advances.
    EXPECT_EQ(w.presence.step(0.016f) > 0.0f, c.advances) << c.name;
    EXPECT_EQ(w.presence.idle(), !c.advances) << c.name;
  }
}

// Silence has two independent causes, the player's switch and lost focus. Regaining focus may lift
// only its own cause, so the sound stays off until the switch is turned as well.
TEST(WindowPresence, FocusMuteLeavesThePlayersSwitchAlone) {
  PresenceWorld w;
  w.audio.setMuted(true);  // the player's sound switch is off
  w.send({WindowEvent::Type::FocusLost});
  w.send({WindowEvent::Type::FocusGained});
  EXPECT_TRUE(w.audio.muted());
  EXPECT_TRUE(w.audio.silent());
  w.audio.setMuted(false);
  EXPECT_FALSE(w.audio.silent());
}

TEST(WindowPresence, PointerAndKeysAreNotItsBusiness) {
  PresenceWorld w;
  WindowEvent e;
  for (auto t : {WindowEvent::Type::PointerDown, WindowEvent::Type::Escape, WindowEvent::Type::Resized,
                 WindowEvent::Type::ToggleFullscreen, WindowEvent::Type::Quit}) {
    e.type = t;
    // False tells the caller that the event was not used here, so it can be passed on to other
    // handlers.
    EXPECT_FALSE(w.presence.apply(e));
  }
}

TEST(WindowSizePref, StoredSizesInATableOfCases) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    bool found;
    ivec2 size;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"nothing stored: the default, quietly", nullptr, false, {}, 0},
      {"a size", "720x1280", true, {720, 1280}, 0},
      {"the smallest side", "64x64", true, {64, 64}, 0},
      {"too small", "63x900", false, {}, 1},
      {"absurdly large", "100000x100000", false, {}, 1},
      {"negative", "-540x960", false, {}, 1},
      {"not a size", "huge", false, {}, 1},
      {"trailing rubbish", "540x960x2", false, {}, 1},
  };
  for (const Case& c : cases) {
    MemoryPrefs prefs;
    if (c.stored) prefs.seed(WindowSizePref::kKey, std::string(c.stored));
    // The capture begins after seeding, so it counts only what load reports. A missing entry is
    // normal and stays quiet, while each unusable one gives exactly one warning.
    LogCapture log;
    const auto size = WindowSizePref::load(prefs);
    EXPECT_EQ(size.has_value(), c.found) << c.name;
    // The second test avoids reading an empty optional when the expectation above has already
    // failed.
    if (c.found && size) {
      EXPECT_EQ(*size, c.size) << c.name;
    }
    EXPECT_EQ(log.warnings().size(), c.warnings) << c.name;
  }
}

TEST(WindowSizePref, SavesOnlyAChangedSaneSize) {
  MemoryPrefs prefs;
  WindowSizePref::save(prefs, {800, 1200});
  EXPECT_EQ(prefs.getString(WindowSizePref::kKey, ""), "800x1200");
  EXPECT_EQ(WindowSizePref::load(prefs), ivec2(800, 1200));
  // A side of 20 is below the smallest accepted one, 64. Writing it would replace a good size with
  // one that load refuses.
  WindowSizePref::save(prefs, {20, 20});  // not a window size: the stored one stays
  EXPECT_EQ(prefs.getString(WindowSizePref::kKey, ""), "800x1200");
}

}  // namespace
