#include "engine/app/report_frame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/app/frame_report.h"
#include "engine/render/render_world.h"

namespace engine {

namespace {

// With PETLOOM_FRAME_TIMES=FILE every frame also writes one line to FILE: its number
// (from 1), its work in milliseconds, draw calls, instances and the CPU time the whole
// process (the software rasteriser's threads too) spent since the last line, in
// milliseconds, for measuring one
// screen of a longer run (tools/screen_frames.py cuts the run by its trace). The file
// is opened at the first frame and stays open to the end of the process.
class FrameTimesFile {
 public:
  FrameTimesFile() {
    if (const char* path = std::getenv("PETLOOM_FRAME_TIMES"); path && *path) {
      file_ = std::fopen(path, "w");
      if (!file_) std::fprintf(stderr, "PETLOOM_FRAME_TIMES: cannot write %s\n", path);
    }
  }
  ~FrameTimesFile() {
    if (file_) std::fclose(file_);
  }
  void add(double wallSeconds, std::uint32_t drawCalls, std::uint32_t instances) {
    ++frame_;
    if (!file_) return;
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1e6;
    std::fprintf(file_, "%llu %.3f %u %u %.3f\n", static_cast<unsigned long long>(frame_), wallSeconds * 1000.0,
                 drawCalls, instances, lastCpuMs_ > 0.0 ? cpuMs - lastCpuMs_ : 0.0);
    lastCpuMs_ = cpuMs;
  }

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t frame_ = 0;
  double lastCpuMs_ = 0.0;
};

}  // namespace

void reportFrame(double wallSeconds, double gameSeconds) {
  static FrameTimesFile timesFile;
  std::uint32_t drawCalls = 0, instances = 0;
  if (RenderWorld* rw = RenderWorld::current())
    if (Renderer* r = rw->renderer()) {
      drawCalls = r->stats().drawCalls;
      instances = r->stats().instances;
    }
  timesFile.add(wallSeconds, drawCalls, instances);
  if (FrameReport* report = FrameReport::current()) report->record(wallSeconds, gameSeconds, drawCalls, instances);
}

}  // namespace engine
