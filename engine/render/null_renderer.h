#pragma once
// A renderer that draws nothing, for headless runs and tests. It only counts what it was given.
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"

namespace engine {

class NullRenderer final : public Renderer {
 public:
  void setMeshes(const MeshLibrary*) override {}
  void begin(int width, int height) override;
  void draw(const DrawList& list) override;
  void end() override {}
  bool readPixels(std::vector<std::uint8_t>&, int& width, int& height) override;

  TextureId createTexture(int width, int height, const std::uint8_t* rgba) override;
  TextureId loadTexture(std::string_view path) override;
  void setTextSprite(int, TextureId, vec4) override {}
  // Estimates: half the pixel size per character, a square per sprite, one pixel size per line.
  vec2 measureText(std::string_view text, float pixelSize) override;
  TextureId createRenderTarget(int width, int height) override;
  void releaseRenderTarget(TextureId target) override;

  // Size of a live render target; 0 x 0 for anything else.
  ivec2 renderTargetSize(TextureId target) const;
  // The targets the last frame's TargetViews drew into, in order.
  const std::vector<TextureId>& drawnTargets() const { return drawnTargets_; }

 private:
  std::vector<TextRun> runs_;
  std::uint16_t nextTexture_ = 1;
  struct Target {
    TextureId id;
    ivec2 size;
  };
  std::vector<Target> targets_;
  std::vector<TextureId> drawnTargets_;
};

}  // namespace engine
