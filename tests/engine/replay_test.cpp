// The replay file: what it refuses and how a recording reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/app/engine.h"
#include "engine/app/headless_host.h"
#include "engine/app/letterbox.h"
#include "engine/app/window_size_pref.h"
#include "engine/device/clock.h"
#include "engine/device/fake_clock.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/replay/live_input.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/replay/run_options.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"

using namespace engine;

namespace {

// Checks the replay text format and the recorder and player built on it. The parsing tests feed
// literal text to parseReplay and look at the Replay it fills, or at the line number and reason in
// the ReplayError. The round trips mostly run an engine under a ReplayRecorder, load the file it
// wrote, then run a second engine under a ReplayPlayer and compare what both runs saw. Input,
// Screen, LiveInput and the device clock are reached through static calls, so a recorder's block
// closes before a player attaches, and runs that compare screen sizes set a starting size first.
constexpr std::string_view kVersion = "0.1.0";
const std::string kHeader = "petloom-replay 1 0.1.0\n";

// Fourteen lines, and the tests below count on their places: the header is 1, frame 1 is 6, the
// focus event is 12, frame 2 is 13 and the end line is 14. Records marked b stand before the frame
// line they belong to, records marked i after it. It has to stay below kHeader, because strings
// built at run time in one file are initialised in the order they are defined.
const std::string kGood = kHeader +
                          "seed 7\n"
                          "option lang fr\n"
                          "b screen 540 960\n"
                          "b down -1 10.5 20.25\n"
                          "frame 1 0.016666668\n"
                          "i text 6869\n"
                          "utc 639028224000000000\n"
                          "offset 36000000000\n"
                          "mono 0.5\n"
                          "drain 3 2\n"
                          "b focus 0\n"
                          "frame 2 0\n"
                          "end 2\n";

// Removes the first place where cut occurs. The cut has to be there: on a miss find gives npos and
// erase throws std::out_of_range, so a changed kGood shows up as a failed test instead of an uncut
// text.
std::string without(std::string text, std::string_view cut) {
  text.erase(text.find(cut), cut.size());
  return text;
}

}  // namespace

// All frames share one event array and a frame holds only ranges into it. In kGood, frame 1 owns
// the two events above its line and the text event inside it, and frame 2 owns the focus event
// above its own line.
TEST(ReplayFile, ReadsEveryKindOfRecord) {
  Replay r;
  ReplayError err;
  ASSERT_TRUE(parseReplay(kGood, kVersion, r, err)) << err.line << ": " << err.why;
  EXPECT_EQ(r.seed, 7u);
  ASSERT_NE(r.option("lang"), nullptr);
  EXPECT_EQ(*r.option("lang"), "fr");
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_EQ(r.frames[0].dt, 0.016666668f);
  EXPECT_EQ(r.frames[0].beforeCount, 2u);  // the screen and the press
  EXPECT_EQ(r.frames[0].insideCount, 1u);
  // Text travels as pairs of hex digits: 68 is h and 69 is i. This way spaces and line ends inside
  // a text cannot break up the record.
  EXPECT_EQ(r.textOf(r.events[r.frames[0].firstInside]), "hi");
  EXPECT_EQ(r.events[1].position, vec2(10.5f, 20.25f));
  EXPECT_EQ(r.frames[1].beforeCount, 1u);
  EXPECT_EQ(r.events[r.frames[1].firstBefore].kind, ReplayEvent::Kind::Focus);
  ASSERT_EQ(r.readings.size(), 3u);
  // 36000000000 is more than 32 bits can hold (4294967295 at most), so ticks has to be read and
  // kept in a wider type.
  EXPECT_EQ(r.readings[1].ticks, 36000000000);
  EXPECT_EQ(r.readings[2].seconds, 0.5);
  ASSERT_EQ(r.drains.size(), 1u);
  EXPECT_EQ(r.drains[0].index, 3u);
}

// Each case must fail at the right line with a reason that contains says. Lines count from 1; 0 is
// left for the empty file, which has no line to name.
TEST(ReplayFile, RefusesBadInputNamingTheLine) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* says;
  };
  // kGood without its first line, so that a case can put another header on top and have nothing
  // else wrong.
  const std::string body = kGood.substr(kHeader.size());
  const std::string oneFrame = without(kGood, "frame 2 0\nend 2\n");
  const Case cases[] = {
      {"empty file", "", 0, "empty"},
      {"not a replay", "{\"level\":3}\n", 1, "not a replay"},
      {"header without version", "petloom-replay 1\nend 0\n", 1, "bad header"},
      {"another format", "petloom-replay 2 0.1.0\n" + body, 1, "format 2"},
      {"another game version", "petloom-replay 1 0.0.9\n" + body, 1, "petloom 0.0.9"},
      {"cut inside the first line", "petloom-replay 1 0.1", 1, "inside its first line"},
      {"cut before a whole frame", kHeader + "seed 7\nframe 1 0\nutc 5\nfra", 5, "before its first whole frame"},
      {"cut and damaged before the cut", oneFrame.substr(0, oneFrame.size() - 5) + "x\nframe 2 0\n", 12, "unknown event"},
      {"cut after the end line", kGood + "fra", 15, "after the end line"},
      {"end counts other frames", without(kGood, "end 2\n") + "end 3\n", 14, "counts 3 frames"},
      {"frame skipped", oneFrame + "frame 3 0\n", 13, "frame 3 follows frame 1"},
      {"step not a number", oneFrame + "frame 2 nan\n", 13, "bad frame line"},
      {"negative step", oneFrame + "frame 2 -1\n", 13, "bad frame line"},
      {"unknown record", kHeader + "jump 3\nend 0\n", 2, "unknown line"},
      {"unknown event", kHeader + "b fly 3\nend 0\n", 2, "unknown event"},
      {"pointer without position", kHeader + "b down -1 4\nend 0\n", 2, "takes 3 values"},
      {"pointer id below the mouse", kHeader + "b down -2 4 4\nend 0\n", 2, "bad pointer id"},
      {"odd hex text", kHeader + "frame 1 0\ni text 686\nend 1\n", 3, "hex"},
      {"inside event before any frame", kHeader + "i erase\nend 0\n", 2, "before the first frame"},
      {"input after the last frame", kHeader + "frame 1 0\nb erase\nend 1\n", 4, "after the last frame"},
      {"inside event after input for the next frame", kHeader + "frame 1 0\nb erase\ni submit\nframe 2 0\nend 2\n", 4,
       "after input for the next frame"},
      {"zero screen", kHeader + "b screen 0 960\nend 0\n", 2, "bad screen size"},
      {"clock reading not a number", kHeader + "utc 12x\nend 0\n", 2, "bad clock reading"},
      {"drains going back", kHeader + "drain 5 1\ndrain 5 1\nend 0\n", 3, "out of order"},
      {"blank line", kHeader + "\nend 0\n", 2, "blank"},
      {"windows line ends", "petloom-replay 1 0.1.0\r\nend 0\r\n", 1, "blank or badly spaced"},
      {"text after the end", kGood + "frame 3 0\n", 15, "after the end line"},
      {"probe answer unknown", kHeader + "probe 0 maybe\nend 0\n", 2, "bad probe line"},
      {"probe number not a number", kHeader + "probe -1 online\nend 0\n", 2, "bad probe line"},
      {"probe answered twice", kHeader + "probe 3 online\nprobe 3 offline\nend 0\n", 3, "answered twice"},
      {"window without its height", kHeader + "window 540\nend 0\n", 2, "bad window line"},
  };
  for (const Case& c : cases) {
    Replay r;
    ReplayError err;
    EXPECT_FALSE(parseReplay(c.text, kVersion, r, err)) << c.name;
    EXPECT_EQ(err.line, c.line) << c.name << ": " << err.why;
    EXPECT_NE(err.why.find(c.says), std::string::npos) << c.name << ": " << err.why;
  }
}

// A session that crashed or was killed leaves no end line and may stop inside a line:
// it is read up to its last whole frame, and what the frame after it began is dropped.
TEST(ReplayFile, ARecordingWithoutItsEndLinePlaysItsWholeFrames) {
  // endsAt is the last line present, whole or not: 13 when the text stops right after the line of
  // frame 2, 14 when a piece of another line follows it.
  struct Case {
    const char* name;
    std::string text;
    int endsAt;
  };
  const Case cases[] = {
      {"stops between lines", without(kGood, "end 2\n"), 13},
      {"stops inside the end line", kGood.substr(0, kGood.size() - 3), 14},
      {"stops inside a reading of the last frame", without(kGood, "end 2\n") + "utc 6390", 14},
  };
  for (const Case& c : cases) {
    Replay r;
    ReplayError err;
    ASSERT_TRUE(parseReplay(c.text, kVersion, r, err)) << c.name << ": " << err.line << ": " << err.why;
    EXPECT_EQ(r.endsEarlyAt, c.endsAt) << c.name;
    // Frame 2 has its line in all three texts, but nothing after it proves that the frame was
    // finished, so only frame 1 is left.
    ASSERT_EQ(r.frames.size(), 1u) << c.name;
    EXPECT_EQ(r.frames[0].insideCount, 1u) << c.name;
    EXPECT_EQ(r.events.size(), 3u) << c.name << ": the focus event before frame 2 is dropped with it";
    EXPECT_EQ(r.readings.size(), 3u) << c.name;
    EXPECT_EQ(r.drains.size(), 1u) << c.name;
  }
  Replay whole;
  ReplayError err;
  ASSERT_TRUE(parseReplay(kGood, kVersion, whole, err));
  // Zero means that the end line was found; it cannot be mistaken for a line number, as those
  // start at 1.
  EXPECT_EQ(whole.endsEarlyAt, 0);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay_cut_" + std::to_string(getpid()) + ".replay");
  std::ofstream(file) << without(kGood, "end 2\n");
  Replay r;
  std::string message;
  // An early end is not a failure: the load returns true and leaves a note in message. A caller
  // that looks only at the result would not learn that the recording was cut.
  ASSERT_TRUE(loadReplayFile(file.string(), kVersion, r, message));
  std::filesystem::remove(file);
  EXPECT_EQ(message, "replay " + file.string() + ":13: the recording ends early (it has no end line: the session "
                     "crashed or was killed); playing its 1 whole frame");
}

// A probe's frame is the number of frame lines above it: probe 1 gets 0, probe 2 gets 1 and probe
// 0 gets 2. The file holds them in the order 1, 2, 0, so the lookup must go by number and not by
// position.
TEST(ReplayFile, ReadsProbeAnswersAndTheKeptWindowSize) {
  Replay r;
  ReplayError err;
  ASSERT_TRUE(parseReplay(kHeader + "probe 1 none\nframe 1 0\nprobe 2 online\nframe 2 0\nprobe 0 offline\n"
                                    "window 720 1280\nend 2\n",
                          kVersion, r, err))
      << err.line << ": " << err.why;
  struct Want {
    std::uint64_t number, frame;
    ProbeAnswer answer;
  };
  for (const Want& w : {Want{0, 2, ProbeAnswer::Offline}, Want{1, 0, ProbeAnswer::NoAddress},
                        Want{2, 1, ProbeAnswer::Online}}) {
    const RecordedProbe* p = r.probe(w.number);
    ASSERT_NE(p, nullptr) << w.number;
    EXPECT_EQ(p->frame, w.frame) << w.number;
    EXPECT_EQ(p->answer, w.answer) << w.number;
  }
  EXPECT_EQ(r.probe(3), nullptr);
  EXPECT_EQ(r.keptWindowSize, std::optional<ivec2>(ivec2(720, 1280)));
}

TEST(ReplayFile, MissingFileIsNamed) {
  Replay r;
  std::string message;
  EXPECT_FALSE(loadReplayFile("/nonexistent/session.replay", kVersion, r, message));
  EXPECT_EQ(message, "replay /nonexistent/session.replay: no such file");
}

// A session recorded through the live input and the device clock plays back the same
// input at the same frames and the same clock readings in order.
TEST(ReplayRoundTrip, RecordedInputAndClockComeBack) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay_test_" + std::to_string(getpid()) + ".replay");
  FakeClock fake;
  // Every recorded frame moves this clock on by 0.25 s, so readings are the same on each run and
  // the last one is 0.75, which the end of the test asks for.
  setDeviceClock(&fake);
  Input::reset();
  Screen::setSize(540, 960);
  const float steps[] = {0.016f, 0.0171f, 0.1f};
  std::vector<std::string> recorded;
  {
    // The inner block ends the recording. The file needs its end line before it is loaded, or the
    // third frame would be dropped as unfinished and the count below would be 2.
    Engine engine;
    InputSystem input(engine);
    ReplayRecorder recorder(file, kVersion, 99, {{"lang", "de"}});
    for (int f = 0; f < 3; ++f) {
      // Input is given before replayBeginFrame, so it belongs to the frame about to start. Two
      // thirds has no finite decimal form, so it compares equal after playback only if enough
      // digits were written to restore the same float.
      if (f == 1) LiveInput::pointerDown(-1, vec2(1.5f, 2.0f / 3.0f));
      if (f == 2) LiveInput::typeText("a b\n");
      if (f == 2) LiveInput::pressKey(Key::BackTab);
      engine.frame(replayBeginFrame(steps[f]));
      replayEndFrame();
      fake.advance(TimeSpan::fromSeconds(0.25));
      // Read through deviceClock() and not from fake directly, so that the recorder can note the
      // readings: two a frame, six in all.
      recorded.push_back(deviceClock().nowUtc().toRoundTripText() + " " +
                         std::to_string(deviceClock().monotonicSeconds()));
    }
  }
  // From here the fake clock is out of use, so later readings that match the recorded ones can
  // only come from the replay.
  setDeviceClock(nullptr);
  Replay replay;
  std::string message;
  ASSERT_TRUE(loadReplayFile(file.string(), kVersion, replay, message)) << message;
  std::filesystem::remove(file);
  EXPECT_EQ(replay.seed, 99u);
  ASSERT_EQ(replay.frames.size(), 3u);
  for (int f = 0; f < 3; ++f) EXPECT_EQ(replay.frames[f].dt, steps[f]);

  Input::reset();
  // Deliberately not the recorded size: the width of 540 checked at the end has to be brought back
  // by the player.
  Screen::setSize(1080, 1920);
  Engine engine;
  InputSystem input(engine);
  ReplayPlayer player(replay, "test");
  player.attach(engine);
  std::vector<std::string> replayed;
  while (!player.finished()) {
    LiveInput::pointerDown(-1, vec2(99.0f));  // live input is ignored while replaying
    // The recorded steps are 0.016, 0.0171 and 0.1, so the live step of 1.0 matches none of them.
    // After this call framesPlayed() includes the current frame: the press given at f == 1 is
    // expected at 2, the text and key given at f == 2 at 3.
    engine.frame(replayBeginFrame(1.0f));
    if (player.framesPlayed() == 2) {
      EXPECT_TRUE(Input::mouseDownThisFrame());
      EXPECT_EQ(Input::mousePosition(), vec2(1.5f, 2.0f / 3.0f));
    } else {
      EXPECT_FALSE(Input::mouseDownThisFrame()) << player.framesPlayed();
    }
    if (player.framesPlayed() == 3) {
      ASSERT_EQ(Input::textEdits().size(), 1u);
      EXPECT_EQ(Input::editText(Input::textEdits()[0]), "a b\n");
    }
    EXPECT_EQ(Input::keyDown(Key::BackTab), player.framesPlayed() == 3) << "Shift+Tab comes back as itself";
    EXPECT_FALSE(Input::keyDown(Key::Tab));
    // Asks for the same two readings as the recording loop, in the same expression. Readings come
    // back in sequence, so a different number of them would shift all later ones.
    replayed.push_back(deviceClock().nowUtc().toRoundTripText() + " " +
                       std::to_string(deviceClock().monotonicSeconds()));
  }
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(replayed, recorded);
  // Has to stand before the extra reading below, since that reading is what makes the player
  // report a divergence.
  EXPECT_FALSE(player.diverged());
  // One reading more than was recorded: said, and the last reading again.
  EXPECT_EQ(deviceClock().monotonicSeconds(), 0.75);
  EXPECT_TRUE(player.diverged());
}

// The options start with a language and a seed of their own, so the checks show the recorded
// values replacing given ones and not just filling gaps.
TEST(ReplayRunOptions, RecordedOptionsWinOverTheCommandLine) {
  Replay r;
  ReplayError err;
  ASSERT_TRUE(parseReplay(kHeader + "seed 12\noption lang ja\noption autoplay 1\noption levels 3\noption bot-skill 0.25\n"
                                    "b screen 600 1000\nframe 1 0\nend 1\n",
                          kVersion, r, err))
      << err.why;
  Options o;
  o.lang = "fr";
  o.seed = 1;
  std::string why;
  ASSERT_TRUE(applyRecordedRunOptions(r, o, why)) << why;
  EXPECT_EQ(o.seed, 12u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.lang, "ja");
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.levels, 3);
  EXPECT_EQ(o.botSkill, 0.25f);
  // The window size has no option line here: it comes from the screen event ahead of frame 1.
  EXPECT_EQ(o.windowWidth, 600);
  EXPECT_EQ(o.windowHeight, 1000);

  struct Case {
    const char* line;
    const char* says;
  };
  for (const Case& c : {Case{"option speed 2", "unknown option 'speed'"}, Case{"option levels 0", "levels"},
                        Case{"option autoplay yes", "autoplay"}, Case{"option bot-skill 2", "bot-skill"}}) {
    // Parsing accepts an option line without judging its name or value; only
    // applyRecordedRunOptions does that. r still holds the previous recording, so the parse has to
    // replace it: one frame left over would not agree with "end 0".
    ASSERT_TRUE(parseReplay(kHeader + c.line + "\nend 0\n", kVersion, r, err)) << c.line;
    EXPECT_FALSE(applyRecordedRunOptions(r, o, why)) << c.line;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.line << ": " << why;
  }
}

// The window host hands every new picture size to LiveInput::screenSize. Recorded, it is
// the game's screen size from its frame on; while replaying, a live resize is dropped
// (only the bars move, Letterbox::place) and the recorded sizes stand. The size the
// window keeps for the next session is the recorded session's too.
TEST(ReplayRoundTrip, RecordedScreenSizesStandWhileTheReplayingWindowResizes) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay_screen_" + std::to_string(getpid()) + ".replay");
  auto size = [] { return ivec2(Screen::width(), Screen::height()); };
  std::vector<ivec2> recorded;
  {
    Screen::setSize(540, 960);
    Engine engine;
    ReplayRecorder recorder(file, kVersion, 1, {});
    // Frames 1 and 2 run at 540x960. The resize comes ahead of frame 3, so frames 3 and 4 run at
    // 720x1280 and recorded[2] is the first new size.
    for (int f = 1; f <= 4; ++f) {
      if (f == 3) {
        EXPECT_TRUE(LiveInput::screenSize(ivec2(720, 1280)));  // the player resized
      }
      engine.frame(replayBeginFrame(0.02f));
      replayEndFrame();
      recorded.push_back(size());
    }
    // The size to keep differs from the last picture size on purpose, so that the replay below
    // cannot pass by giving back 720x1280.
    EXPECT_EQ(LiveInput::windowSizeToKeep(ivec2(730, 1300)), std::optional<ivec2>(ivec2(730, 1300)));
  }
  Replay replay;
  std::string message;
  ASSERT_TRUE(loadReplayFile(file.string(), kVersion, replay, message)) << message;
  std::filesystem::remove(file);

  Screen::setSize(540, 960);
  Engine engine;
  ReplayPlayer player(replay, "test");
  player.attach(engine);
  std::vector<ivec2> replayed;
  while (!player.finished()) {
    // One frame has been played, so this resize falls ahead of frame 2, where the recording has
    // none. The false result says that the size was not taken.
    if (player.framesPlayed() == 1) {
      EXPECT_FALSE(LiveInput::screenSize(ivec2(300, 500)));  // a live resize
    }
    engine.frame(replayBeginFrame(1.0f));
    replayed.push_back(size());
  }
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(recorded[2], ivec2(720, 1280));
  // While replaying, the argument does not count: with no size or with a live one, the answer is
  // what the recording kept.
  EXPECT_EQ(LiveInput::windowSizeToKeep(std::nullopt), std::optional<ivec2>(ivec2(730, 1300)));
  EXPECT_EQ(LiveInput::windowSizeToKeep(ivec2(300, 500)), std::optional<ivec2>(ivec2(730, 1300)));
  player.detach();
}

// Played headless, a window session keeps the size its window kept, as it did.
TEST(ReplayRoundTrip, AHeadlessReplayKeepsTheRecordedWindowSize) {
  Replay replay;
  ReplayError err;
  ASSERT_TRUE(parseReplay(kHeader + "frame 1 0.02\nframe 2 0.02\nwindow 730 1300\nend 2\n", kVersion, replay, err));
  MemoryPrefs store;
  // store is a local object, so the global pointer to it is taken back with setPrefs(nullptr)
  // before the test ends.
  setPrefs(&store);
  {
    Engine engine;
    ReplayPlayer player(replay, "test");
    player.attach(engine);
    // With default options the run ends when the replay does, after its 2 frames, and no frame
    // count has to be given.
    EXPECT_EQ(runHeadless(engine, Options{}).frames, 2u);
    player.detach();
  }
  EXPECT_EQ(WindowSizePref::load(store), std::optional<ivec2>(ivec2(730, 1300)));
  setPrefs(nullptr);
}

// A replay's picture keeps its recorded size in whatever window it plays in.
TEST(ReplayRoundTrip, ARecordedPictureSitsInTheMiddleOfTheWindow) {
  struct Case {
    ivec2 window, picture, origin;
  };
  // The origin is half of what the window has left over: (1000-540)/2 = 230 and (1000-960)/2 = 20.
  // A window smaller than the picture gives a negative origin, (400-540)/2 = -70, which cuts both
  // sides equally. The size never falls below 1x1, even for an empty picture.
  for (const Case& c : {Case{{540, 960}, {540, 960}, {0, 0}}, Case{{1000, 1000}, {540, 960}, {230, 20}},
                        Case{{400, 700}, {540, 960}, {-70, -130}}, Case{{0, 0}, {0, 0}, {0, 0}}}) {
    const Letterbox box = Letterbox::place(c.window, c.picture);
    EXPECT_EQ(box.origin, c.origin) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(box.size, glm::max(c.picture, ivec2(1))) << c.window.x << "x" << c.window.y;
  }
  // A picture that already has the size fit() would choose must land where fit() puts it, so live
  // play and replay agree.
  const Letterbox fitted = Letterbox::fit({1280, 720});
  const Letterbox placed = Letterbox::place({1280, 720}, fitted.size);
  EXPECT_EQ(placed.origin, fitted.origin);
}
