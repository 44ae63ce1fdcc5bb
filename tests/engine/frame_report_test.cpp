// The --stats frame report: percentiles read back from its histograms, the heap
// allocations it counts after warm-up, and that recording a frame allocates nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/frame_report.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// Running totals, as a heap counter would give: the tests only add to them between frames, so the
// report has to work from the growth since the frame before.
std::uint64_t g_fakeAllocations = 0;
std::uint64_t fakeAllocations() { return g_fakeAllocations; }
std::uint64_t g_fakeScenesBuilt = 0;
std::uint64_t fakeScenesBuilt() { return g_fakeScenesBuilt; }

// The counting functions are installed on the class, before any report exists, and would outlast
// the test. SetUp therefore starts each test with zeroed totals and the fakes in place, and
// TearDown takes them out again so that nothing carries over.
struct FrameReportTest : ::testing::Test {
  void SetUp() override {
    g_fakeAllocations = 0;
    g_fakeScenesBuilt = 0;
    FrameReport::useAllocationCount(&fakeAllocations);
    FrameReport::useSceneBuildCount(&fakeScenesBuilt);
  }
  void TearDown() override {
    FrameReport::useAllocationCount(nullptr);
    FrameReport::useSceneBuildCount(nullptr);
  }
};

TEST_F(FrameReportTest, PercentilesOfFrameTimesAndDrawCounts) {
  struct Case {
    const char* name;
    std::vector<double> ms;  // each frame's wall time
    double median, p90, p99, longest;
  };
  std::vector<double> oneToHundred;
  for (int i = 1; i <= 100; ++i) oneToHundred.push_back(i);
  // 200 frames with a single slow one: rank 198 of 200 is still a 0.2 ms frame, so the 99th
  // percentile hides the stall and only the longest frame shows it.
  std::vector<double> stall(199, 0.2);
  stall.push_back(40);
  const std::vector<Case> cases = {
      {"1 to 100 ms", oneToHundred, 50, 90, 99, 100},
      {"one frame", {7.5}, 7.5, 7.5, 7.5, 7.5},
      {"one long stall among quick frames", stall, 0.2, 0.2, 0.2, 40},
  };
  for (const Case& c : cases) {
    const std::vector<double>& ms = c.ms;
    FrameReport report;
    // record takes seconds, so the table's milliseconds are divided here and the summary
    // multiplied back below. The fixed 1/60 s of game time adds up apart from wall time: 100
    // frames give 1.667 s.
    for (double m : ms) report.record(m / 1000.0, 1.0 / 60.0, 0, 0);
    const FrameReport::Summary s = report.summary();
    EXPECT_EQ(s.frames, ms.size()) << c.name;
    // Buckets are 2% wide and read back at their middle.
    EXPECT_NEAR(s.frameMedian * 1000, c.median, c.median * 0.011) << c.name;
    // Half of a 2% bucket is 1%, and 1.1% leaves a little over: a true 90 ms may read up to 0.99
    // ms off.
    EXPECT_NEAR(s.frameP90 * 1000, c.p90, c.p90 * 0.011) << c.name;
    EXPECT_NEAR(s.frameP99 * 1000, c.p99, c.p99 * 0.011) << c.name;
    // The longest frame is held as recorded and not read from a bucket, hence the exact
    // comparison.
    EXPECT_DOUBLE_EQ(s.frameMax * 1000, c.longest) << c.name;
    EXPECT_NEAR(s.gameSeconds, static_cast<double>(ms.size()) / 60.0, 1e-9) << c.name;
  }

  FrameReport report;
  // Sorted these are 3, 12, 12, 90, 5000, so the middle one is 12; instances are recorded as twice
  // the draws, which makes their median 24 and their most 10000.
  const std::uint32_t draws[] = {3, 90, 12, 12, 5000};
  for (std::uint32_t d : draws) report.record(0.001, 0.0, d, d * 2);
  const FrameReport::Summary s = report.summary();
  EXPECT_EQ(s.drawMedian, 12u);
  EXPECT_EQ(s.instanceMedian, 24u);
  // Beyond the exact range the count is pooled, but the most is kept as it was.
  EXPECT_EQ(s.drawMax, 5000u);
  EXPECT_EQ(s.instanceMax, 10000u);
}

TEST_F(FrameReportTest, CountsAllocationsOnlyAfterWarmUp) {
  FrameReport report;
  // Warm-up: what these frames take is not counted.
  for (int i = 0; i < 3; ++i) {
    g_fakeAllocations += 50;
    report.record(0.001, 0.0, 0, 0);
  }
  // Without a count the summary says so, and the text prints that instead of a zero that would
  // look like a result.
  EXPECT_FALSE(report.summary().allocationsCounted);
  EXPECT_NE(FrameReport::text(report.summary()).find("not counted"), std::string::npos);

  // The frame in which warm-up ends is still warm-up.
  g_fakeAllocations += 7;
  // Called on the class, this reaches the current report. The record after it takes the total so
  // far, 3 x 50 + 7 = 157, as the starting point, so the 7 stay out.
  FrameReport::endWarmUp();
  report.record(0.001, 0.0, 0, 0);

  // Six frames that add up to 2 + 5 = 7 allocations, made in two of them, with 5 as the most in
  // one.
  const std::uint64_t steady[] = {0, 2, 0, 0, 5, 0};
  for (std::uint64_t made : steady) {
    g_fakeAllocations += made;
    report.record(0.001, 0.0, 0, 0);
  }
  const FrameReport::Summary s = report.summary();
  ASSERT_TRUE(s.allocationsCounted);
  EXPECT_EQ(s.steadyFrames, 6u);
  EXPECT_EQ(s.allocations, 7u);
  EXPECT_EQ(s.allocatingFrames, 2u);
  EXPECT_EQ(s.mostInOneFrame, 5u);
  EXPECT_NE(FrameReport::text(s).find("heap allocations after the first level: 7 in 6 frames"), std::string::npos)
      << FrameReport::text(s);

  // A new report starts warm again.
  FrameReport next;
  // The earlier endWarmUp applied to the report current at that time; this one never gets its own,
  // so the 9 are not counted.
  g_fakeAllocations += 9;
  next.record(0.001, 0.0, 0, 0);
  next.record(0.001, 0.0, 0, 0);
  EXPECT_FALSE(next.summary().allocationsCounted);
}

TEST_F(FrameReportTest, FramesThatBuildASceneAreCountedApart) {
  // A scene was already built before the report began: that is not a load of its frames.
  g_fakeScenesBuilt = 1;
  FrameReport report;
  g_fakeAllocations += 40;
  g_fakeScenesBuilt = 2;  // a load during warm-up counts nowhere
  report.record(0.001, 0.0, 0, 0);
  FrameReport::endWarmUp();
  // Closes warm-up with 40 allocations and 2 scenes already on the totals; the frames below are
  // measured from there.
  report.record(0.001, 0.0, 0, 0);

  struct Frame {
    std::uint64_t allocations;
    std::uint64_t scenesBuilt;  // built in this frame
  };
  // A frame is a loading one if it built at least one scene, even if it allocated nothing: {500,
  // 1}, {200, 2} and {0, 1} make 3 frames with 700 allocations. The other five hold 3 + 1 = 4, and
  // two scenes in one frame still count as one frame.
  const Frame frames[] = {
      {0, 0}, {3, 0}, {500, 1}, {0, 0}, {1, 0}, {200, 2}, {0, 1}, {0, 0},
  };
  for (const Frame& f : frames) {
    g_fakeAllocations += f.allocations;
    g_fakeScenesBuilt += f.scenesBuilt;
    report.record(0.001, 0.0, 0, 0);
  }
  const FrameReport::Summary s = report.summary();
  ASSERT_TRUE(s.allocationsCounted);
  // The whole figures keep their meaning: every frame after warm-up.
  EXPECT_EQ(s.steadyFrames, 8u);
  EXPECT_EQ(s.allocations, 704u);
  EXPECT_EQ(s.allocatingFrames, 4u);
  EXPECT_EQ(s.mostInOneFrame, 500u);
  EXPECT_EQ(s.notLoading.frames, 5u);
  EXPECT_EQ(s.notLoading.allocations, 4u);
  EXPECT_EQ(s.notLoading.allocatingFrames, 2u);
  EXPECT_EQ(s.notLoading.mostInOneFrame, 3u);
  EXPECT_EQ(s.loading.frames, 3u);
  EXPECT_EQ(s.loading.allocations, 700u);
  EXPECT_EQ(s.loading.allocatingFrames, 2u);
  EXPECT_EQ(s.loading.mostInOneFrame, 500u);
  const std::string text = FrameReport::text(s);
  EXPECT_NE(text.find("heap allocations after the first level: 704 in 8 frames"), std::string::npos) << text;
  EXPECT_NE(text.find("in the 5 frames that load no scene: 4 (0.800 a frame; 2 frames allocated, most 3 in one)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("in the 3 that build a scene: 700 (most 500 in one)"), std::string::npos) << text;
}

TEST_F(FrameReportTest, RecordingAFrameAllocatesNothing) {
  // If the counter were not installed, the totals would match whatever record did, so the test
  // stops here.
  ASSERT_TRUE(alloc_counter::installed());
  FrameReport::useAllocationCount(&alloc_counter::heapCount);
  FrameReport report;
  // Ending warm-up first makes the loop run through the counting of steady frames too, not just
  // the histograms.
  FrameReport::endWarmUp();
  const std::uint64_t before = alloc_counter::heapCount();
  // Varied input, so that many buckets are touched: times from 0 to 29.9 ms, 0 to 6 draws, 0 to
  // 499 instances.
  for (int i = 0; i < 10000; ++i) report.record(1e-4 * (i % 300), 1.0 / 60.0, i % 7, i % 500);
  EXPECT_EQ(alloc_counter::heapCount(), before);
  EXPECT_EQ(report.summary().allocations, 0u);
}

// Constructing a report makes it current and destroying it hands the place back to the one before,
// so nested scopes unwind like a stack, down to nullptr when none is left.
TEST_F(FrameReportTest, TheCurrentReportIsTheNewestAlive) {
  EXPECT_EQ(FrameReport::current(), nullptr);
  {
    FrameReport outer;
    EXPECT_EQ(FrameReport::current(), &outer);
    {
      FrameReport inner;
      EXPECT_EQ(FrameReport::current(), &inner);
    }
    EXPECT_EQ(FrameReport::current(), &outer);
  }
  EXPECT_EQ(FrameReport::current(), nullptr);
}

}  // namespace
