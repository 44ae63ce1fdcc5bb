#pragma once
// Registers the game's scenes and templates with the engine.
#include <string>

#include "engine/app/options.h"

namespace petloom {
void registerScenes();
// The scene the process starts in.
std::string firstScene(const engine::Options& options);
}  // namespace petloom
