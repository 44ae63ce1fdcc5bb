#include "engine/app/report_frame.h"

#include "engine/app/frame_report.h"
#include "engine/render/render_world.h"

namespace engine {

void reportFrame(double wallSeconds, double gameSeconds) {
  FrameReport* report = FrameReport::current();
  if (!report) return;
  std::uint32_t drawCalls = 0, instances = 0;
  if (RenderWorld* rw = RenderWorld::current())
    if (Renderer* r = rw->renderer()) {
      drawCalls = r->stats().drawCalls;
      instances = r->stats().instances;
    }
  report->record(wallSeconds, gameSeconds, drawCalls, instances);
}

}  // namespace engine
