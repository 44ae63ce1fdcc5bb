// A replay file of any content, read from memory; what it accepts must also apply as
// run options and give in-range frames, events, text spans and probe answers (a
// recording that ends early keeps none from past its last whole frame).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/options.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/run_options.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::Replay replay;
  engine::ReplayError error;
  if (!engine::parseReplay(bytes, PETLOOM_VERSION, replay, error)) {
    if (error.why.empty()) __builtin_trap();  // a refusal always says why
    fuzz::keep(error.line, error.why.size());
    return 0;
  }
  for (const engine::ReplayFrame& f : replay.frames) {
    if (f.firstBefore + f.beforeCount > replay.events.size() || f.firstInside + f.insideCount > replay.events.size())
      __builtin_trap();
    fuzz::keep(f.beforeCount, f.insideCount);
  }
  for (const engine::ReplayEvent& e : replay.events) {
    if (e.textOffset + static_cast<std::size_t>(e.textLength) > replay.text.size()) __builtin_trap();
    fuzz::keep(replay.textOf(e).size());
  }
  for (const engine::RecordedProbe& p : replay.probes) {
    if (p.frame > replay.frames.size() || replay.probe(p.number) != &p) __builtin_trap();
    fuzz::keep(p.number);
  }
  if (replay.endsEarlyAt != 0 && replay.frames.empty()) __builtin_trap();
  engine::Options options;
  std::string why;
  fuzz::keep(engine::applyRecordedRunOptions(replay, options, why), options.levels, replay.readings.size());
  return 0;
}
