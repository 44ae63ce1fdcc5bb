// The arena palette scrolled in a real window (run it under a display or xvfb-run): every
// pet raised, so the palette holds a card per pet, each with its 256 x 256 preview; the
// list scrolls down and up at a steady speed and the tool prints the frame cost of each
// phase, then the render-target passes timed apart with the renderer's own pass timing
// (Camera::timeTargetPass, a GPU-finished wall time per pass), and how many passes a
// frame drew. Phases: standing (nothing scrolls), scrolling, scrolling with the passes
// timed (the timing waits for the GPU around each pass, so that phase's frame cost is
// not the game's). Not a Google Benchmark: one windowed run, figures on standard output.
//   xvfb-run -a -s "-screen 0 720x1280x24" build/bench/bench_arena_palette_window [seconds per phase]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/backend/window_host.h"
#include "engine/app/engine.h"
#include "engine/app/runtime.h"
#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/ui/recycle_list.h"
#include "game/arena/arena_scene_setup.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/scenes/arena_scene.h"
#include "game/scenes/register_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
  const char* name;
  bool scroll;
  bool timePasses;
  std::vector<double> frameMs;
  std::vector<double> passMs;  // summed per frame
  std::uint64_t passes = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}
double Mean(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const double phaseSeconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 4.0;
  petloom::registerScenes();
  engine::MemoryPrefs store;
  engine::setPrefs(&store);
  petloom::PreferencesManager::SetIsCompleteTut5(true);  // no hint over the palette
  int cards = 0;
  for (auto& p : petloom::GameConfigsSO::Instance().petDatas)
    if (p && p->arenaFighter) {
      p->SetCurrentLevelPet(1);
      ++cards;
    }

  engine::Options o;
  o.headless = false;
  o.windowWidth = 540;
  o.windowHeight = 960;
  const double warmUp = 1.5;
  o.seconds = warmUp + 3.0 * phaseSeconds + 0.2;
  engine::Runtime runtime(o);
  engine::World& w = runtime.engine().world();
  petloom::ArenaSceneOptions so;
  so.buildBoard = petloom::BuildShippedArenaBoard;
  petloom::BuildArenaScene(w, so);

  Phase phases[] = {{"standing", false, false, {}, {}, 0},
                    {"scrolling", true, false, {}, {}, 0},
                    {"scrolling, passes timed", true, true, {}, {}, 0}};
  // The timed passes come back as log lines; their figures are summed per frame.
  double passesThisFrame = 0.0;
  const std::regex passLine(R"(timed target pass of \d+ x \d+ drawn in ([0-9.]+) ms)");
  engine::Log::setSink([&](engine::LogLevel, std::string_view text) {
    std::cmatch m;
    if (std::regex_search(text.begin(), text.end(), m, passLine)) passesThisFrame += std::atof(m[1].first);
  });

  const auto begin = Clock::now();
  auto last = begin;
  float offset = 0.0f, direction = 1.0f;
  int current = -1;
  runtime.engine().addSystem(engine::Phase::EndOfFrame, [&] {
    const auto now = Clock::now();
    const double t = std::chrono::duration<double>(now - begin).count();
    const double frameMs = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    engine::Renderer* r = engine::RenderWorld::current() ? engine::RenderWorld::current()->renderer() : nullptr;
    const std::uint64_t views = r ? r->stats().targetViews : 0;
    if (current >= 0) {
      Phase& ph = phases[current];
      ph.frameMs.push_back(frameMs);
      if (ph.timePasses) ph.passMs.push_back(passesThisFrame);
      ph.passes += views;
    }
    passesThisFrame = 0.0;
    const int next = t < warmUp ? -1 : std::min(2, static_cast<int>((t - warmUp) / phaseSeconds));
    if (next != current) {
      current = next;
      for (engine::Camera* cam : engine::Camera::enabled()) cam->timeTargetPass = current >= 0 && phases[current].timePasses;
    }
    engine::RecycleList* list = w.findFirst<engine::RecycleList>();
    if (list && current >= 0 && phases[current].scroll) {
      offset += direction * 24.0f;  // canvas units a frame: about one card every ten frames
      list->scrollTo(offset);
      if (list->scrollOffset() < offset - 0.5f || offset <= 0.0f) direction = -direction;
      offset = list->scrollOffset();
    }
    // Cameras enabled later (cards bound while scrolling) are timed too.
    if (current >= 0 && phases[current].timePasses)
      for (engine::Camera* cam : engine::Camera::enabled()) cam->timeTargetPass = true;
  });

  const int code = engine::runWindowed(runtime, o);
  engine::Log::setSink({});
  std::printf("arena palette in a %d x %d window, %d cards, %.1f s a phase\n", o.windowWidth, o.windowHeight, cards,
              phaseSeconds);
  for (const Phase& ph : phases) {
    const double n = static_cast<double>(std::max<std::size_t>(1, ph.frameMs.size()));
    std::printf("  %-24s %5zu frames  frame mean %6.2f ms  p95 %6.2f ms  target passes %.2f a frame", ph.name,
                ph.frameMs.size(), Mean(ph.frameMs), Percentile(ph.frameMs, 0.95), static_cast<double>(ph.passes) / n);
    if (ph.timePasses)
      std::printf("  passes %.3f ms a frame (p95 %.3f)", Mean(ph.passMs), Percentile(ph.passMs, 0.95));
    std::printf("\n");
  }
  engine::setPrefs(nullptr);
  return code;
}
