// A sound request's cost through the main scene's sound router: raising the request on
// the bus, the router's reaction and the source's request to the sound service, with
// heap allocations per request. The service's end-of-frame send is counted in too,
// once per 32 requests (a busy frame's share).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/audio/audio_scene_setup.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/data/preferences_manager.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;

namespace {

struct RouterScene {
  engine::MemoryPrefs store;
  engine::Engine engine;
  engine::Audio audio{engine, std::make_unique<engine::NullAudioBackend>(false)};
  RouterScene() {
    engine::setPrefs(&store);
    PreferencesManager::SetSound(true);
    BuildAudioMainController(engine.world(), nullptr);
    engine.frame(1.0f / 60.0f);  // the router's start step
  }
  ~RouterScene() { engine::setPrefs(nullptr); }
};

void soundRequests(benchmark::State& state, AudioMainEventType type) {
  engine::Log::setEnabled(false);
  RouterScene scene;
  AdvancedObserver::TriggerEvent(AudioMainEvent(type, true));  // warm
  scene.audio.flush();
  const auto before = alloc_counter::count();
  std::uint64_t ops = 0;
  for (auto _ : state) {
    AdvancedObserver::TriggerEvent(AudioMainEvent(type, true));
    if ((++ops & 31) == 0) scene.audio.flush();
  }
  state.counters["allocs_per_op"] =
      benchmark::Counter(ops ? static_cast<double>(alloc_counter::count() - before) / static_cast<double>(ops) : 0.0);
  engine::Log::setEnabled(true);
}

// A restarted source (a coin picked up).
void BM_SoundRequestRestart(benchmark::State& state) { soundRequests(state, AudioMainEventType::EatCoin); }
BENCHMARK(BM_SoundRequestRestart);

// A one-shot over the one-shot source (a jump's take-off).
void BM_SoundRequestOneShot(benchmark::State& state) { soundRequests(state, AudioMainEventType::StartFly); }
BENCHMARK(BM_SoundRequestOneShot);

// The finish: a one-shot, then the music's clip, loop and volume changed and played.
void BM_SoundRequestFinish(benchmark::State& state) { soundRequests(state, AudioMainEventType::Finish); }
BENCHMARK(BM_SoundRequestFinish);

}  // namespace
BENCHMARK_MAIN();
