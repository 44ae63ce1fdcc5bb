/*
 * Checks the text log through LogCapture, which collects lines in memory, and the event trace by
 * reading its file back from disk. Log and Trace are driven through static calls, so their state
 * outlives a single test and has to be put back: the log is enabled again, and the trace fixture
 * closes the file and resets the frame header. The trace tests cover the line format, when lines
 * reach the file relative to flushing and to preference writes, and what happens on bad text or a
 * failed open.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/prefs.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::Trace;

namespace {

fs::path freshDir(const std::string& name) {
  // The process id keeps test binaries running side by side apart, and the name does the same for
  // tests within one process.
  fs::path dir = fs::temp_directory_path() / ("petloom-logtest-" + std::to_string(getpid()) + "-" + name);
  // A process id can come round again, so leftovers of an earlier run are cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Opens the file afresh on each call, so it sees only what has left the writer's buffer. A file
// that cannot be opened gives an empty list.
std::vector<std::string> readLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogCapture, RecordsExactTextsWithLevels) {
  LogCapture capture;
  Log::info("started");
  Log::warn("prefs: key 'coin' holds text");
  Log::errorf("files: cannot write '{}': {}", "a/b", "disk full");
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
  // The captured text is the bare message, with no level or time in front. The errorf line below
  // arrives with its placeholders already filled.
  EXPECT_EQ(capture.warnings(), std::vector<std::string>{"prefs: key 'coin' holds text"});
  EXPECT_EQ(capture.errors(), std::vector<std::string>{"files: cannot write 'a/b': disk full"});
  EXPECT_TRUE(capture.contains(LogLevel::Warn, "'coin'"));
  EXPECT_FALSE(capture.contains(LogLevel::Error, "'coin'"));
}

TEST(LogCapture, NestedCaptureRestoresTheOuterOne) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::warn("inner");
    EXPECT_EQ(inner.warnings(), std::vector<std::string>{"inner"});
  }
  Log::warn("outer");
  // Exact equality proves two things: the outer capture receives lines again, and "inner" never
  // reached it.
  EXPECT_EQ(outer.warnings(), std::vector<std::string>{"outer"});
}

TEST(LogCapture, DisabledLogWritesNothing) {
  LogCapture capture;
  Log::setEnabled(false);
  Log::warn("hidden");
  Log::warnf("hidden {}", 2);
  // Has to be restored here, since the switch is global and would silence the log for later tests
  // too.
  Log::setEnabled(true);
  Log::warn("shown");
  EXPECT_EQ(capture.warnings(), std::vector<std::string>{"shown"});
}

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override {
    // Closes before the folder is removed, so the trace does not keep a deleted file open into the
    // next test.
    Trace::close();
    Trace::setFrame(0, 0.0);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(TraceTest, WritesOneCompactLinePerEventWithFrameAndTime) {
  const fs::path file = dir_ / "run.jsonl";
  ASSERT_TRUE(Trace::open(file));
  EXPECT_TRUE(Trace::enabled());
  Trace::setFrame(3, 0.5);
  Trace::write("pref", {{"key", "coin"}, {"value", 5}});
  Trace::setFrame(4, 0.75);
  Trace::write("scene", {{"name", "GameplayScene"}, {"additive", false}});
  // Frame and time stay as last set, so this line and those after it repeat 4 and 0.75.
  Trace::write("tick");
  // A bare value that is not an object is written under the key "value".
  Trace::write("count", 7);
  // Header keys cannot be overwritten by fields.
  Trace::write("odd", {{"frame", 99}, {"kind", "x"}, {"z", 1}});
  Trace::close();
  EXPECT_FALSE(Trace::enabled());
  EXPECT_EQ(readLines(file), (std::vector<std::string>{
                                 R"({"frame":3,"time":0.5,"kind":"pref","key":"coin","value":5})",
                                 R"({"frame":4,"time":0.75,"kind":"scene","name":"GameplayScene","additive":false})",
                                 R"({"frame":4,"time":0.75,"kind":"tick"})",
                                 R"({"frame":4,"time":0.75,"kind":"count","value":7})",
                                 R"({"frame":4,"time":0.75,"kind":"odd","z":1})",
                             }));
}

TEST_F(TraceTest, NothingIsWrittenAfterClose) {
  const fs::path file = dir_ / "run.jsonl";
  ASSERT_TRUE(Trace::open(file));
  Trace::write("a");
  Trace::close();
  Trace::write("b");
  EXPECT_EQ(readLines(file).size(), 1u);
}

TEST_F(TraceTest, LinesReachTheFileBeforeClose) {
  const fs::path file = dir_ / "run.jsonl";
  ASSERT_TRUE(Trace::open(file));
  Trace::write("a");
  Trace::flush();
  EXPECT_EQ(readLines(file).size(), 1u);
  // With the first "a" that makes 101 lines, so at most 31 may still sit in the buffer when the
  // file is read.
  for (int i = 0; i < 100; ++i) Trace::write("b");
  // Periodic flushing has pushed out most lines without an explicit flush.
  EXPECT_GE(readLines(file).size(), 70u);
}

// A store that looks at the trace file at the moment each value is stored.
class TraceWatchingPrefs final : public Prefs {
 public:
  explicit TraceWatchingPrefs(fs::path file) : file_(std::move(file)) {}
  std::vector<size_t> linesSeenAtStore;

 protected:
  // Reports every key as absent, so no earlier value plays a part in the writes below.
  std::optional<Value> load(std::string_view) override { return std::nullopt; }
  void store(std::string_view, const Value&) override { linesSeenAtStore.push_back(readLines(file_).size()); }

 private:
  fs::path file_;
};

// A killed process leaves in its trace every value it stored: each write's line is in the
// file before the store is asked to keep it, however few lines came before.
TEST_F(TraceTest, AStoredValueIsInTheFileBeforeItIsStored) {
  const fs::path file = dir_ / "run.jsonl";
  ASSERT_TRUE(Trace::open(file));
  TraceWatchingPrefs prefs(file);
  Trace::write("scene", {{"name", "GameplayScene"}});
  prefs.setInt("coin", 5);
  prefs.setString("LANGUAGE", "fr");
  const Prefs::Write together[] = {{"coin", 7}, {"STORE_TX_STATE_1", 2}};
  prefs.setDurable(together);
  // The scene line is first, so the single writes see 2 and 3 lines. The durable pair sees 5 both
  // times: both of its lines are in the file before either value is stored.
  EXPECT_EQ(prefs.linesSeenAtStore, (std::vector<size_t>{2, 3, 5, 5}));
}

TEST_F(TraceTest, InvalidTextIsWrittenNotThrown) {
  const fs::path file = dir_ / "run.jsonl";
  ASSERT_TRUE(Trace::open(file));
  // The literal is split because "\xffb" would read b as another hex digit. A lone 0xff byte is
  // never valid UTF-8.
  EXPECT_NO_THROW(Trace::write("bad", {{"text", std::string("a\xff" "b")}}));
  Trace::close();
  ASSERT_EQ(readLines(file).size(), 1u);
  EXPECT_NE(readLines(file)[0].find("\"kind\":\"bad\""), std::string::npos);
}

TEST_F(TraceTest, OpenFailureIsLoggedAndLeavesTraceOff) {
  LogCapture capture;
  const fs::path file = dir_ / "missing-folder" / "run.jsonl";
  EXPECT_FALSE(Trace::open(file));
  EXPECT_FALSE(Trace::enabled());
  EXPECT_TRUE(capture.contains(LogLevel::Error, file.string()));
  // Writing while the trace is off must be a harmless no-op, so callers need not check whether
  // open succeeded.
  Trace::write("ignored");
}

}  // namespace
