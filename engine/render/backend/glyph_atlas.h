#pragma once
// Glyphs rendered by SDL_ttf into one single-channel atlas texture, cached by code
// point and size bucket. The primary font covers Latin and CJK; a Thai font is the
// fallback; each glyph comes from the first font that provides it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/types.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

class GlyphAtlas {
 public:
  struct Glyph {
    vec4 uv{0.0f};      // u0, v0, u1, v1 of the padded image
    vec2 size{0.0f};    // padded image size in bucket pixels
    vec2 offset{0.0f};  // padded image top-left relative to the pen on the baseline (y up)
    float advance = 0.0f;
    float bucketSize = 1.0f;
  };

  static constexpr int kPadding = 6;  // texels around each glyph, room for outlines

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Opens the fonts and creates the texture; false (logged once) when no font exists.
  bool init();
  bool ready() const { return !fonts_.empty(); }

  // nullptr for glyphs that produce no image (spaces still have an advance).
  const Glyph* glyph(char32_t cp, float pixelSize);
  float lineHeight(float pixelSize) const;
  float ascent(float pixelSize) const;
  float descent(float pixelSize) const;  // positive distance below the baseline
  void upload();  // sends changed rows to the GPU
  GLuint texture() const { return texture_; }
  int size() const { return kSize; }

 private:
  static constexpr int kSize = 2048;
  static constexpr int kBuckets = 3;
  static constexpr int kBucketSizes[kBuckets] = {24, 48, 96};

  struct Font {
    TTF_Font* sized[kBuckets] = {};
  };
  int bucketFor(float pixelSize) const;
  bool render(TTF_Font* font, char32_t cp, Glyph& out);
  void reset();

  std::vector<Font> fonts_;
  std::unordered_map<std::uint64_t, Glyph> cache_;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  int dirtyMin_ = kSize, dirtyMax_ = -1;
  GLuint texture_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace engine::gl
