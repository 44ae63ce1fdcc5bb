// The one function the window module exports: the game binary finds it by name once
// it has loaded the module (engine/app/window_module.h).
#include "engine/app/backend/window_host.h"
#include "engine/app/window_module.h"

extern "C" __attribute__((visibility("default"))) int petloom_run_windowed(engine::Runtime* runtime,
                                                                           const engine::Options* options) {
  return engine::runWindowed(*runtime, *options);
}
