#pragma once
// The OpenGL 3.3 core renderer. Create it with a current GL context (SdlWindow
// makes one) and destroy it before the context goes away.
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine {

// nullptr (logged) when the context lacks what the renderer needs.
std::unique_ptr<Renderer> createGlRenderer();

// Reads the last frame from the renderer and writes it as a PNG. Call after end()
// and before the window swaps buffers. False (logged) on failure.
bool saveScreenshotPng(Renderer& renderer, const std::string& path);

}  // namespace engine
