/*
 * Answers renderer calls with bookkeeping alone: it counts what a frame submits, hands out texture
 * ids from a counter and keeps a list of live render targets. begin() clears the frame's counts
 * and draw() adds to them, so several draws in one frame sum up. Text is measured by a simple
 * estimate over the parsed runs.
 */
#include "engine/render/null_renderer.h"

#include <algorithm>

#include "engine/render/rich_text.h"

namespace engine {

void NullRenderer::begin(int, int) {
  stats_ = {};
  // clear() keeps the capacity, so the reserve in draw() is not repeated each frame.
  drawnTargets_.clear();
}

void NullRenderer::draw(const DrawList& list) {
  if (drawnTargets_.capacity() == 0) drawnTargets_.reserve(16);
  for (const TargetView& v : list.targetViews) {
    // Views into released or unknown targets are neither recorded nor counted.
    if (renderTargetSize(v.target).x <= 0) continue;
    drawnTargets_.push_back(v.target);
    ++stats_.targetViews;
  }
  stats_.instances += static_cast<std::uint32_t>(list.items.size());
  stats_.uiQuads += static_cast<std::uint32_t>(list.quads.size());
}

bool NullRenderer::readPixels(std::vector<std::uint8_t>&, int& width, int& height) {
  width = height = 0;
  return false;
}

TextureId NullRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
  // Ids come from one counter shared by textures and targets, which stops at 0xffff instead of
  // wrapping round to ids already given out.
  if (width <= 0 || height <= 0 || !rgba || nextTexture_ == 0xffff) return {};
  return TextureId{nextTexture_++};
}

TextureId NullRenderer::loadTexture(std::string_view) {
  if (nextTexture_ == 0xffff) return {};
  return TextureId{nextTexture_++};
}

TextureId NullRenderer::createRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || nextTexture_ == 0xffff) return {};
  const TextureId id{nextTexture_++};
  targets_.push_back({id, ivec2(width, height)});
  return id;
}

void NullRenderer::releaseRenderTarget(TextureId target) {
  // The id is not handed out again; releasing an unknown one changes nothing.
  std::erase_if(targets_, [&](const Target& t) { return t.id == target; });
}

ivec2 NullRenderer::renderTargetSize(TextureId target) const {
  for (const Target& t : targets_)
    if (t.id == target && target.valid()) return t.size;
  return ivec2(0);
}

vec2 NullRenderer::measureText(std::string_view text, float pixelSize) {
  if (runs_.capacity() == 0) runs_.reserve(64);
  // runs_ is a member so its storage is reused between calls. The runs refer to text by offset and
  // length.
  parseRichText(text, Color(1.0f), runs_);
  float lines = text.empty() ? 0.0f : 1.0f, longest = 0.0f, current = 0.0f;
  for (const TextRun& r : runs_) {
    if (r.kind == TextRun::Kind::Sprite) {
      current += pixelSize;
      longest = std::max(longest, current);
      continue;
    }
    const std::string_view s = text.substr(r.offset, r.length);
    for (std::size_t i = 0; i < s.size();) {
      // decodeUtf8() moves i past the character. "ab\ncde" at size 20 measures 30 x 40: three
      // characters of 10 on the longer line, and two lines.
      if (decodeUtf8(s, i) == U'\n') {
        lines += 1.0f;
        current = 0.0f;
      } else {
        current += 0.5f * pixelSize;
        longest = std::max(longest, current);
      }
    }
  }
  return vec2(longest, pixelSize * lines);
}

}  // namespace engine
