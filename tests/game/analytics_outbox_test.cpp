// The analytics outbox: its lines, its size cap, and what it does when the file cannot
// be written (a full disk, a folder in the way) or an event does not fit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "game/services/analytics_outbox.h"
#include "tests/game/analytics_test_support.h"

using namespace petloom;
using analytics_test::Describe;
using analytics_test::ReadLines;
using analytics_test::TempFolder;

namespace {

std::vector<std::string> analyticsWarnings(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& w : log.warnings())
    if (w.rfind("analytics:", 0) == 0) out.push_back(w);
  return out;
}

}  // namespace

TEST(AnalyticsOutbox, EachEventIsOneJsonLineWithItsTimeNameAndParameters) {
  TempFolder dir;
  const auto file = dir.path / "out.jsonl";
  {
    AnalyticsOutbox box(file);
    const AnalyticsOutbox::Param money[] = {{"money", 340}};
    const AnalyticsOutbox::Param two[] = {{"monster_id", 7}, {"big", 5'000'000'000}};
    EXPECT_TRUE(box.push(1767000000.1234, "start_level_0"));
    EXPECT_TRUE(box.push(1767000001.5, "money_income", money));
    EXPECT_TRUE(box.push(1767000002.0, "Win_Battle_Trainer_ID_3_Th\"eo", two));
  }  // closing writes what is left
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].dump(), R"({"t":1767000000.123,"name":"start_level_0","params":{}})");
  EXPECT_EQ(lines[1].dump(), R"({"t":1767000001.5,"name":"money_income","params":{"money":340}})");
  EXPECT_EQ(Describe(lines)[2], "Win_Battle_Trainer_ID_3_Th\"eo monster_id=7 big=5000000000");
}

// The file never passes its cap; the newest lines stay, in order, and the oldest go.
TEST(AnalyticsOutbox, TheCapKeepsTheNewestLinesAndDropsTheOldestFirst) {
  struct Case {
    std::size_t cap;
    int events;
    bool flushEach;  // many small appends, or one big one
  };
  const Case cases[] = {{4096, 200, true}, {4096, 200, false}, {8192, 1000, false}, {1000, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", " << c.events << " events");
    TempFolder dir;
    const auto file = dir.path / "out.jsonl";
    AnalyticsOutbox box(file, c.cap);
    const std::size_t cap = box.capBytes();
    EXPECT_GE(cap, AnalyticsOutbox::kMinCapBytes);
    for (int i = 0; i < c.events; ++i) {
      const AnalyticsOutbox::Param n[] = {{"n", i}};
      box.push(1767000000.0 + i, "event", n);
      if (c.flushEach) {
        box.flush();
        ASSERT_LE(std::filesystem::file_size(file), cap) << "after event " << i;
      }
    }
    box.flush();
    EXPECT_LE(std::filesystem::file_size(file), cap);
    const auto lines = ReadLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(box.trimmed(), 0u);
    EXPECT_EQ(box.written(), static_cast<std::uint64_t>(c.events));
    // A contiguous run ending at the last event.
    const int first = c.events - static_cast<int>(lines.size());
    EXPECT_GT(first, 0);
    for (std::size_t i = 0; i < lines.size(); ++i)
      ASSERT_EQ(lines[i]["params"]["n"], first + static_cast<int>(i)) << "line " << i;
  }
}

// A full disk, a folder where the file should be, a path through a plain file: events
// are dropped with one warning and nothing blocks; the files around stay as they were.
TEST(AnalyticsOutbox, AnUnwritableOutboxDropsEventsWithOneWarning) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path / "a_folder.jsonl");
  std::ofstream(dir.path / "plain_file") << "x";
  struct Case {
    const char* name;
    std::filesystem::path file;
  };
  const Case cases[] = {{"full disk", "/dev/full"},
                        {"folder in the way", dir.path / "a_folder.jsonl"},
                        {"through a plain file", dir.path / "plain_file" / "out.jsonl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    AnalyticsOutbox box(c.file);
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 50; ++i) EXPECT_TRUE(box.push(1.0, "wheel_ads")) << "the ring takes it";
      box.flush();
    }
    EXPECT_EQ(box.written(), 0u);
    EXPECT_EQ(box.dropped(), 150u);
    const auto warnings = analyticsWarnings(log);
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("cannot write the outbox"), std::string::npos) << warnings[0];
  }
  std::ifstream plain(dir.path / "plain_file");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plain), {}), "x");
}

// Once the way is clear the outbox writes again, and says so.
TEST(AnalyticsOutbox, WritingResumesOnceTheFileCanBeWritten) {
  TempFolder dir;
  const auto file = dir.path / "out.jsonl";
  std::filesystem::create_directories(file);
  engine::LogCapture log;
  AnalyticsOutbox box(file);
  box.push(1.0, "lost");
  box.flush();
  std::filesystem::remove(file);
  box.push(2.0, "kept");
  box.flush();
  EXPECT_EQ(Describe(ReadLines(file)), std::vector<std::string>{"kept"});
  EXPECT_EQ(box.dropped(), 1u);
  EXPECT_TRUE(log.contains(engine::LogLevel::Info, "can be written again"));
}

TEST(AnalyticsOutbox, AnEventThatDoesNotFitIsDroppedWithOneWarning) {
  TempFolder dir;
  const auto file = dir.path / "out.jsonl";
  engine::LogCapture log;
  AnalyticsOutbox box(file);
  const std::string longName(AnalyticsOutbox::kNameRoom, 'n');
  const std::string longKey(AnalyticsOutbox::kKeyRoom, 'k');
  const AnalyticsOutbox::Param three[] = {{"a", 1}, {"b", 2}, {"c", 3}};
  const AnalyticsOutbox::Param badKey[] = {{longKey, 1}};
  EXPECT_FALSE(box.push(1.0, longName));
  EXPECT_FALSE(box.push(1.0, "three", three));
  EXPECT_FALSE(box.push(1.0, "key", badKey));
  EXPECT_TRUE(box.push(1.0, std::string(AnalyticsOutbox::kNameRoom - 1, 'n')));
  box.flush();
  EXPECT_EQ(ReadLines(file).size(), 1u);
  EXPECT_EQ(box.dropped(), 3u);
  EXPECT_EQ(analyticsWarnings(log).size(), 1u);
}

// A run killed in the middle of a write leaves part of a line; the next run cuts it off
// before appending, so every line stays readable.
TEST(AnalyticsOutbox, ACutLastLineFromAKilledRunIsRemoved) {
  TempFolder dir;
  const auto file = dir.path / "out.jsonl";
  std::ofstream(file) << R"({"t":1,"name":"whole","params":{}})" << "\n" << R"({"t":2,"name":"cu)";
  {
    AnalyticsOutbox box(file);
    box.push(3.0, "next");
  }
  EXPECT_EQ(Describe(ReadLines(file)), (std::vector<std::string>{"whole", "next"}));
}

// A writer stuck on its file (here a pipe nobody reads yet) never holds up a push: the
// ring fills, later events are dropped with one warning, and once the file takes lines
// again what the ring kept arrives whole.
TEST(AnalyticsOutbox, AStuckWriterNeverHoldsUpAPush) {
  TempFolder dir;
  const auto pipe = dir.path / "stuck.jsonl";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  engine::LogCapture log;
  std::string received;
  std::thread reader;
  const int pushes = static_cast<int>(AnalyticsOutbox::kRingSlots) * 3;
  int refused = 0;
  {
    AnalyticsOutbox box(pipe);
    for (int i = 0; i < pushes; ++i) refused += !box.push(1.0, "wheel_ads");
    EXPECT_GE(refused, static_cast<int>(AnalyticsOutbox::kRingSlots) / 2);
    EXPECT_EQ(box.dropped(), static_cast<std::uint64_t>(refused));
    // No ASSERT before the reader starts: leaving this scope without one would wait
    // for ever on the pipe.
    const auto warnings = analyticsWarnings(log);
    EXPECT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_TRUE(!warnings.empty() && warnings[0].find("not keeping up") != std::string::npos);
    reader = std::thread([&] {
      const int fd = ::open(pipe.c_str(), O_RDONLY);
      char buf[4096];
      for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) received.append(buf, static_cast<std::size_t>(n));
      ::close(fd);
    });
  }  // closing writes what the ring holds, then lets go of the pipe
  reader.join();
  EXPECT_EQ(static_cast<int>(std::count(received.begin(), received.end(), '\n')), pushes - refused);
}
