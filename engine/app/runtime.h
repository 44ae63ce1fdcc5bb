#pragma once
// One running game: the engine loop plus every engine service, created together so
// the hosts, the tests of whole scenes and the benchmarks all get the same set.
#include <memory>

#include "engine/app/engine.h"
#include "engine/app/options.h"

namespace engine {

class Runtime {
 public:
  explicit Runtime(const Options& options);
  ~Runtime();
  Engine& engine() { return engine_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  Engine engine_;
  struct Services;
  std::unique_ptr<Services> services_;
};

// Applies the process-wide settings of the options: log, language, seed, data dir, trace.
// Returns the seed the random streams got (the given one, or one drawn from entropy).
std::uint64_t applyProcessOptions(const Options& options);

}  // namespace engine
