#pragma once
// The command-line options the scene builders read (autoplay, demo); set once by the executable.
#include "engine/app/options.h"

namespace petloom {
const engine::Options& gameOptions();
void setGameOptions(const engine::Options& options);
}  // namespace petloom
