#pragma once
// The window, its renderer, text, images and the mixer live in a module of their own
// (petloom_window.so) that the game loads only when it opens a window, so a headless
// run never loads SDL, OpenGL, the font, image or audio libraries.
//
// The module is looked for beside the executable, then in <exe dir>/../lib/games/petloom,
// then in the install folder. It takes the engine from the executable that loads it.
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/runtime.h"

namespace engine {

// The module's entry, by this name: runs the window loop as runWindowed does.
using RunWindowedFn = int (*)(Runtime* runtime, const Options* options);
inline constexpr const char* kWindowModuleEntry = "petloom_run_windowed";
inline constexpr const char* kWindowModuleFile = "petloom_window.so";

// The places searched, in order.
std::vector<std::string> windowModulePlaces();

// Loads the module (once) and runs the window loop. When it cannot be loaded, an error
// line names the places searched and why, and the result is 1.
int runWindowedFromModule(Runtime& runtime, const Options& options);

}  // namespace engine
