#pragma once
// The drawing interface the engine talks to. One frame is begin(), any number of
// draw() calls, end(). The GL backend draws; NullRenderer draws nothing.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/device/screen.h"
#include "engine/math/types.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_quality.h"

namespace engine {

class MeshLibrary;

struct RenderStats {
  std::uint32_t drawCalls = 0;
  std::uint32_t instances = 0;  // 3D items drawn
  std::uint32_t uiQuads = 0;    // interface quads including glyphs
  std::uint32_t targetViews = 0;  // off-screen camera views drawn
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // The meshes DrawItems refer to; must outlive the renderer. Meshes added later are uploaded on demand.
  virtual void setMeshes(const MeshLibrary* meshes) = 0;
  virtual void begin(int width, int height) = 0;
  virtual void draw(const DrawList& list) = 0;
  virtual void end() = 0;
  // The last finished frame as RGBA rows, top row first. False when nothing can be read.
  virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

  // Textures (RGBA8, top row first). An id of 0 means failure.
  virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba) = 0;
  virtual TextureId loadTexture(std::string_view path) = 0;
  // Sprites used by <sprite=N> text tags: a region (u0, v0, u1, v1) of a texture.
  virtual void setTextSprite(int index, TextureId texture, vec4 uv) = 0;
  // Size in pixels of a line of text (tags parsed) at the given pixel size.
  virtual vec2 measureText(std::string_view text, float pixelSize) = 0;

  // An off-screen colour + depth target that TargetViews draw into; its colour is the
  // texture returned (top row first, like other textures). 0 on failure. Create at load.
  virtual TextureId createRenderTarget(int width, int height) = 0;
  virtual void releaseRenderTarget(TextureId target) = 0;

  // The 3D scene is drawn at this fraction of the frame size and stretched to fit; the
  // interface stays at full size. Clamped as Screen::setRenderScale clamps.
  void setRenderScale(float scale) { renderScale_ = Screen::clampRenderScale(scale); }
  float renderScale() const { return renderScale_; }

  // Where the frame sits in the window: begin()'s width x height is drawn with its
  // bottom-left corner at origin, and the rest of a window of windowSize is black
  // (the bars of a letterboxed picture). A window size of 0 means the frame fills it.
  void setFrameBox(ivec2 origin, ivec2 windowSize) {
    frameOrigin_ = origin;
    windowSize_ = windowSize;
  }
  ivec2 frameOrigin() const { return frameOrigin_; }

  // Samples per pixel of the 3D scene (0, 2 or 4; see RenderQuality). A renderer that
  // cannot multisample that many draws with fewer.
  void setMultisample(int samples) { multisample_ = std::max(RenderQuality::clampMultisample(samples), 0); }
  int multisample() const { return multisample_; }

  // Whether the pixels are drawn by the CPU (a software rasteriser) rather than a GPU.
  virtual bool software() const { return false; }

  // What the last frame sent, counted as it is drawn (no allocation).
  const RenderStats& stats() const { return stats_; }

 protected:
  RenderStats stats_;
  float renderScale_ = 1.0f;
  ivec2 frameOrigin_{0, 0};
  ivec2 windowSize_{0, 0};
  int multisample_ = 0;
};

}  // namespace engine
