/*
 * Gathers measurements frame by frame and turns them into the statistics block and its trace line.
 * record() files each frame in fixed-size histograms and running totals; summary() reads medians
 * and percentiles back from them, and print() passes the result to text() and to the trace. The
 * counter functions, the hook and the warm-up flag belong to the process rather than to one
 * report, so the functions can be set before a report exists, while constructing a report clears
 * the flag.
 */
#include "engine/app/frame_report.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/trace.h"

namespace engine {

namespace {

// Frame-time buckets: bucket i holds [kFloor * kRatio^i, kFloor * kRatio^(i+1)); the
// first also holds anything shorter, the last anything longer.
constexpr double kFloor = 1e-6;  // 1 microsecond
constexpr double kRatio = 1.02;
constexpr std::size_t kFrameBuckets = 931;  // up to about 100 s

// Set during static initialisation, and the zero point for both the wall time and the first-frame
// time in the summary.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

FrameReport*& currentReport() {
  static FrameReport* r = nullptr;
  return r;
}
std::uint64_t (*g_allocationCount)() = nullptr;
std::uint64_t (*g_sceneBuildCount)() = nullptr;
bool g_warmUpOver = false;
void (*g_onCountingStart)() = nullptr;

// The bucket number is the logarithm of the time in units of kFloor, to base kRatio. A frame of 16
// ms is 16000 floors, and ln(16000) / ln(1.02) is about 488.8, so it lands in bucket 488, whose
// middle reads back as about 15.89 ms.
std::size_t frameBucket(double seconds) {
  // Written as a negated comparison so that NaN also goes to bucket 0, as do zero and negative
  // times, whose logarithm could not give an index.
  if (!(seconds > kFloor)) return 0;
  const double i = std::floor(std::log(seconds / kFloor) / std::log(kRatio));
  return std::min(static_cast<std::size_t>(i), kFrameBuckets - 1);
}

// The middle of a bucket, as a product: within 1% of anything in it.
double bucketValue(std::size_t i) { return kFloor * std::pow(kRatio, static_cast<double>(i) + 0.5); }

// The rank of the sample at `fraction` of `samples` sorted: the smallest that at least
// that fraction of the samples do not exceed.
std::uint64_t rankOf(std::uint64_t samples, double fraction) {
  // Rounds up: the median of 5 samples is rank ceil(2.5) = 3, and their P90 is rank ceil(4.5) = 5.
  const auto rank = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(samples)));
  // Ranks count from 1, so a fraction of 0 still names the smallest sample. The clamp needs at
  // least one sample; both callers return early when there are none.
  return std::clamp<std::uint64_t>(rank, 1, samples);
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

std::chrono::steady_clock::time_point processStart() { return g_processStart; }

FrameReport::FrameReport()
    : frameBuckets_(kFrameBuckets, 0), drawCounts_(kMaxCount + 1, 0), instanceCounts_(kMaxCount + 1, 0) {
  previous_ = currentReport();
  currentReport() = this;
  // Each new report waits for its own endWarmUp(); a call made before it was constructed does not
  // carry over.
  g_warmUpOver = false;
  // Starts from the present count, so scenes built before this report do not mark its first frame
  // as loading.
  lastScenesBuilt_ = g_sceneBuildCount ? g_sceneBuildCount() : 0;
}

FrameReport::~FrameReport() {
  // Only the newest report hands the place back; destroying an older one leaves the current report
  // as it is.
  if (currentReport() == this) currentReport() = previous_;
}

FrameReport* FrameReport::current() { return currentReport(); }

void FrameReport::useAllocationCount(std::uint64_t (*count)()) { g_allocationCount = count; }

void FrameReport::useSceneBuildCount(std::uint64_t (*count)()) { g_sceneBuildCount = count; }

void FrameReport::endWarmUp() { g_warmUpOver = true; }

void FrameReport::onCountingStart(void (*fn)()) { g_onCountingStart = fn; }

void FrameReport::record(double wallSeconds, double gameSeconds, std::uint32_t drawCalls, std::uint32_t instances) {
  // Taken at the end of the first frame, so it covers start-up as well as that frame.
  if (frames_ == 0) firstFrameSeconds_ = seconds(std::chrono::steady_clock::now() - g_processStart);
  ++frames_;
  gameSeconds_ += gameSeconds;
  ++frameBuckets_[frameBucket(wallSeconds)];
  frameMax_ = std::max(frameMax_, wallSeconds);
  // Counts above kMaxCount share the last slot, while the maximum below keeps the real figure:
  // 5000 draw calls go into slot 4095 and drawMax_ becomes 5000.
  ++drawCounts_[std::min(drawCalls, kMaxCount)];
  ++instanceCounts_[std::min(instances, kMaxCount)];
  drawMax_ = std::max(drawMax_, drawCalls);
  instanceMax_ = std::max(instanceMax_, instances);

  const std::uint64_t built = g_sceneBuildCount ? g_sceneBuildCount() : 0;
  // The counter is a running total, so any change since the last record() means a scene was built
  // in between.
  const bool loaded = built != lastScenesBuilt_;
  lastScenesBuilt_ = built;
  // Without a counter counting_ stays false, which is how summary() knows to report no
  // allocations.
  if (!g_allocationCount) return;
  const std::uint64_t now = g_allocationCount();
  if (counting_) {
    // Covers everything allocated since the previous record(), including work between frames.
    // Totals of 1000, 1000 and 1012 in successive calls give 0 and then 12.
    const std::uint64_t made = now - lastAllocations_;
    ++steadyFrames_;
    allocations_ += made;
    if (made > 0) ++allocatingFrames_;
    mostInOneFrame_ = std::max(mostInOneFrame_, made);
    // Each counted frame goes into exactly one part, so the two parts' frames and allocations add
    // up to the overall totals.
    Summary::Part& part = loaded ? loading_ : notLoading_;
    ++part.frames;
    part.allocations += made;
    if (made > 0) ++part.allocatingFrames;
    part.mostInOneFrame = std::max(part.mostInOneFrame, made);
  } else if (g_warmUpOver) {
    // The frame that ends warm-up is itself left out; it only supplies the baseline that the next
    // frame's difference is taken from.
    counting_ = true;  // from the next frame on
    if (g_onCountingStart) g_onCountingStart();
  }
  // Kept up to date during warm-up too, so the first counted frame does not take in everything
  // allocated before it.
  lastAllocations_ = now;
}

double FrameReport::percentile(double fraction) const {
  if (frames_ == 0) return 0;
  const std::uint64_t rank = rankOf(frames_, fraction);
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < frameBuckets_.size(); ++i) {
    seen += frameBuckets_[i];
    // The middle of a bucket can lie above every sample in it: if the longest frame took 15.8 ms,
    // bucket 488 would read back as 15.89 ms. The cap keeps a percentile from exceeding the
    // maximum printed beside it.
    if (seen >= rank) return std::min(bucketValue(i), frameMax_);
  }
  return frameMax_;
}

// Here the slot index is the count itself, so the result needs no conversion. For frames with 3,
// 3, 4, 9 and 9 draw calls the median is rank 3; two samples are seen by slot 3 and the third at
// slot 4, so it returns 4.
std::uint32_t FrameReport::countAt(const std::vector<std::uint64_t>& histogram, std::uint64_t samples,
                                   double fraction) {
  if (samples == 0) return 0;
  const std::uint64_t rank = rankOf(samples, fraction);
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < histogram.size(); ++i) {
    seen += histogram[i];
    if (seen >= rank) return static_cast<std::uint32_t>(i);
  }
  return kMaxCount;
}

FrameReport::Summary FrameReport::summary() const {
  Summary s;
  s.frames = frames_;
  s.gameSeconds = gameSeconds_;
  // Runs up to this call, so two summaries of the same report differ here and in the speed derived
  // from it.
  s.wallSeconds = seconds(std::chrono::steady_clock::now() - g_processStart);
  s.firstFrameSeconds = firstFrameSeconds_;
  s.frameMedian = percentile(0.5);
  s.frameP90 = percentile(0.9);
  s.frameP99 = percentile(0.99);
  s.frameMax = frameMax_;
  s.drawMedian = countAt(drawCounts_, frames_, 0.5);
  s.drawMax = drawMax_;
  s.instanceMedian = countAt(instanceCounts_, frames_, 0.5);
  s.instanceMax = instanceMax_;
  s.allocationsCounted = counting_;
  s.steadyFrames = steadyFrames_;
  s.allocations = allocations_;
  s.allocatingFrames = allocatingFrames_;
  s.mostInOneFrame = mostInOneFrame_;
  s.loading = loading_;
  s.notLoading = notLoading_;
  rusage usage{};
  // Linux gives ru_maxrss in kilobytes, which text() divides by 1024 for megabytes. If the call
  // fails the peak stays 0.
  if (getrusage(RUSAGE_SELF, &usage) == 0) s.peakKilobytes = usage.ru_maxrss;
  return s;
}

std::string FrameReport::text(const Summary& s) {
  const auto ms = [](double sec) { return sec * 1000.0; };
  // Slower than ten times real time (a window, a short run) keeps two decimals.
  std::string out = fmt::format("stats: {} frames, {:.1f} s of game time in {:.2f} s of wall time ({:.{}f}x real time)\n",
                                s.frames, s.gameSeconds, s.wallSeconds, s.speed(), s.speed() < 10 ? 2 : 0);
  out += fmt::format("stats: frame time median {:.3f} ms, P90 {:.3f} ms, P99 {:.3f} ms, longest {:.3f} ms\n",
                     ms(s.frameMedian), ms(s.frameP90), ms(s.frameP99), ms(s.frameMax));
  out += fmt::format("stats: per frame {} draw calls (median; most {}), {} instances (median; most {})\n",
                     s.drawMedian, s.drawMax, s.instanceMedian, s.instanceMax);
  if (!s.allocationsCounted) {
    out += "stats: heap allocations not counted (the first level did not end)\n";
  } else {
    out += fmt::format(
        "stats: heap allocations after the first level: {} in {} frames ({:.3f} a frame; {} frames allocated, most {} in "
        "one)\n",
        s.allocations, s.steadyFrames,
        s.steadyFrames ? static_cast<double>(s.allocations) / static_cast<double>(s.steadyFrames) : 0.0,
        s.allocatingFrames, s.mostInOneFrame);
    // The division below is guarded because every counted frame may have built a scene, leaving
    // this part empty.
    const Summary::Part& quiet = s.notLoading;
    out += fmt::format(
        "stats: of those, in the {} frames that load no scene: {} ({:.3f} a frame; {} frames allocated, most {} in one); "
        "in the {} that build a scene: {} (most {} in one)\n",
        quiet.frames, quiet.allocations,
        quiet.frames ? static_cast<double>(quiet.allocations) / static_cast<double>(quiet.frames) : 0.0,
        quiet.allocatingFrames, quiet.mostInOneFrame, s.loading.frames, s.loading.allocations,
        s.loading.mostInOneFrame);
  }
  out += fmt::format("stats: first frame done {:.1f} ms after start; peak memory {:.1f} MB\n",
                     ms(s.firstFrameSeconds), static_cast<double>(s.peakKilobytes) / 1024.0);
  return out;
}

void FrameReport::print(std::FILE* to) const {
  const Summary s = summary();
  const std::string block = text(s);
  std::fputs(block.c_str(), to);
  // Flushed at once so the block does not sit in the stream's buffer while the trace line is
  // written.
  std::fflush(to);
  if (!Trace::enabled()) return;
  nlohmann::ordered_json f;
  f["frames"] = s.frames;
  f["game_seconds"] = s.gameSeconds;
  f["wall_seconds"] = s.wallSeconds;
  f["speed"] = s.speed();
  f["first_frame_ms"] = s.firstFrameSeconds * 1000.0;
  f["frame_ms_median"] = s.frameMedian * 1000.0;
  f["frame_ms_p90"] = s.frameP90 * 1000.0;
  f["frame_ms_p99"] = s.frameP99 * 1000.0;
  f["frame_ms_max"] = s.frameMax * 1000.0;
  f["draw_calls_median"] = s.drawMedian;
  f["draw_calls_max"] = s.drawMax;
  f["instances_median"] = s.instanceMedian;
  f["instances_max"] = s.instanceMax;
  // The allocation keys are left out when nothing was counted, so a reader of the trace can tell
  // "not measured" from a measured zero.
  if (s.allocationsCounted) {
    f["steady_frames"] = s.steadyFrames;
    f["allocations"] = s.allocations;
    f["allocating_frames"] = s.allocatingFrames;
    f["allocations_max"] = s.mostInOneFrame;
    f["frames_not_loading"] = s.notLoading.frames;
    f["allocations_not_loading"] = s.notLoading.allocations;
    f["allocating_frames_not_loading"] = s.notLoading.allocatingFrames;
    f["allocations_not_loading_max"] = s.notLoading.mostInOneFrame;
    f["frames_loading"] = s.loading.frames;
    f["allocations_loading"] = s.loading.allocations;
    f["allocations_loading_max"] = s.loading.mostInOneFrame;
  }
  f["peak_kb"] = s.peakKilobytes;
  Trace::write("stats", f);
}

}  // namespace engine
