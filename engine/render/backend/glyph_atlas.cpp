/*
 * Draws single glyphs on demand into a CPU copy of one texture and hands out their placement for
 * drawing. On a cache miss glyph() picks a font for the size bucket, and render() crops the ink,
 * packs it into rows (shelves) and marks those rows dirty. The pixels reach the GPU only through
 * upload(), so it has to run after the glyph() calls and before the draw that uses them. Until
 * init() has opened the primary font, glyph() returns nullptr and the metrics fall back to fixed
 * ratios.
 */
#include "engine/render/backend/glyph_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include "engine/log/log.h"
#include "engine/render/backend/surface_ink.h"

namespace engine::gl {
namespace {

struct FontFile {
  const char* path;
  int faceIndex;
};
// Primary (Latin + CJK; face 2 of the collection is the simplified Chinese one), then Thai.
constexpr std::array<FontFile, 2> kPrimary = {{{"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2},
                                               {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2}}};
constexpr std::array<FontFile, 2> kThai = {{{"/usr/share/fonts/truetype/tlwg/Loma.ttf", 0},
                                            {"/usr/share/fonts/truetype/tlwg/Garuda.ttf", 0}}};

}  // namespace

GlyphAtlas::~GlyphAtlas() {
  // Fonts have to be closed before TTF_Quit, and deleting the texture needs the GL context to be
  // current.
  for (auto& f : fonts_)
    for (TTF_Font* s : f.sized)
      if (s) TTF_CloseFont(s);
  if (texture_) glDeleteTextures(1, &texture_);
  if (ttfStarted_) TTF_Quit();
}

bool GlyphAtlas::init() {
  if (TTF_Init() != 0) {
    Log::errorf("text: SDL_ttf failed to start ({}); text will not be drawn", TTF_GetError());
    return false;
  }
  ttfStarted_ = true;
  // Adds the first file that opens at every bucket size. If one size fails, the sizes already open
  // are closed and the next file is tried, so fonts_ holds only complete sets and sized[b] needs
  // no null check elsewhere.
  const auto openFirst = [&](const auto& files) {
    for (const FontFile& f : files) {
      Font font;
      bool ok = true;
      for (int b = 0; b < kBuckets && ok; ++b) {
        font.sized[b] = TTF_OpenFontIndex(f.path, kBucketSizes[b], f.faceIndex);
        ok = font.sized[b] != nullptr;
      }
      if (ok) {
        fonts_.push_back(font);
        return true;
      }
      for (TTF_Font* s : font.sized)
        if (s) TTF_CloseFont(s);
    }
    return false;
  };
  // The primary font goes in first because the metrics and the last-resort glyph lookup use
  // fonts_[0].
  if (!openFirst(kPrimary)) {
    Log::errorf("text: no font found (looked for {}); text will not be drawn", kPrimary[0].path);
    return false;
  }
  if (!openFirst(kThai)) Log::warnf("text: Thai fallback font not found ({})", kThai[0].path);

  pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  cache_.reserve(2048);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Takes the smallest bucket that is enlarged by at most 10%: 26 px uses 24 (limit 26.4), 30 px
// uses 48, and anything above 52.8 px uses 96.
int GlyphAtlas::bucketFor(float pixelSize) const {
  for (int b = 0; b < kBuckets; ++b)
    if (pixelSize <= kBucketSizes[b] * 1.1f) return b;
  return kBuckets - 1;
}

float GlyphAtlas::lineHeight(float px) const {
  if (fonts_.empty()) return px * 1.3f;
  const int b = bucketFor(px);
  // Scales the bucket's metric to the asked size: a skip of 70 in bucket 48 gives 70 * 36 / 48 =
  // 52.5 at 36 px.
  return static_cast<float>(TTF_FontLineSkip(fonts_[0].sized[b])) * px / kBucketSizes[b];
}

float GlyphAtlas::ascent(float px) const {
  if (fonts_.empty()) return px;
  const int b = bucketFor(px);
  return static_cast<float>(TTF_FontAscent(fonts_[0].sized[b])) * px / kBucketSizes[b];
}

float GlyphAtlas::descent(float px) const {
  if (fonts_.empty()) return px * 0.3f;
  const int b = bucketFor(px);
  return static_cast<float>(-TTF_FontDescent(fonts_[0].sized[b])) * px / kBucketSizes[b];
}

// Cached UVs describe the old layout, so cache, pixels and shelf position are dropped together.
// Marking every row dirty makes the next upload() overwrite the old texels. Glyph pointers
// returned earlier are invalid afterwards.
void GlyphAtlas::reset() {
  Log::infof("text: glyph atlas full; starting it over");
  cache_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelfX_ = shelfY_ = shelfH_ = 0;
  dirtyMin_ = 0;
  dirtyMax_ = kSize - 1;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(char32_t cp, float pixelSize) {
  if (fonts_.empty()) return nullptr;
  const int b = bucketFor(pixelSize);
  // The low four bits hold the bucket: 'A' (65) in bucket 1 becomes 65 * 16 + 1 = 1041.
  const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 4) | static_cast<std::uint64_t>(b);
  if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
  TTF_Font* font = fonts_[0].sized[b];
  for (const Font& f : fonts_)
    if (TTF_GlyphIsProvided32(f.sized[b], cp)) {
      font = f.sized[b];
      break;
    }
  Glyph g;
  g.bucketSize = static_cast<float>(kBucketSizes[b]);
  if (!render(font, cp, g)) return nullptr;
  // Rehashing an unordered_map does not move its elements, so the pointer holds until reset().
  return &cache_.emplace(key, g).first->second;
}

bool GlyphAtlas::render(TTF_Font* font, char32_t cp, Glyph& g) {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  g.advance = static_cast<float>(advance);
  if (cp == U' ' || cp == U'\t' || cp == 0x3000) {
    g.size = vec2(0.0f);
    return true;
  }
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  if (!raw) return true;  // nothing to draw, advance still counts
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return true;

  // Crop to the inked area.
  const InkBox ink = inkBounds(s);
  const int x0 = ink.x0, y0 = ink.y0, x1 = ink.x1, y1 = ink.y1;
  if (ink.empty()) {
    SDL_FreeSurface(s);
    return true;
  }
  const int w = x1 - x0 + 1 + 2 * kPadding, h = y1 - y0 + 1 + 2 * kPadding;
  // A glyph too wide for the rest of the shelf starts a new one below the tallest glyph so far: at
  // shelfX_ 2010 a width of 50 would end at 2060, past 2048.
  if (shelfX_ + w > kSize) {
    shelfX_ = 0;
    shelfY_ += shelfH_;
    shelfH_ = 0;
  }
  // reset() moves the shelf position to 0, 0, so ax and ay must be read after it.
  if (shelfY_ + h > kSize) reset();
  const int ax = shelfX_, ay = shelfY_;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      pixels_[static_cast<std::size_t>(ay + kPadding + y - y0) * kSize + (ax + kPadding + x - x0)] = surfaceAlpha(s, x, y);
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  dirtyMin_ = std::min(dirtyMin_, ay);
  dirtyMax_ = std::max(dirtyMax_, ay + h - 1);

  // The rendered cell has the pen at x = -min(0, minx) and the baseline at the font's ascent.
  const float penX = static_cast<float>(std::max(0, -minx));
  const float baseline = static_cast<float>(TTF_FontAscent(font));
  g.size = vec2(static_cast<float>(w), static_cast<float>(h));
  // With ascent 40 and first ink row 10, the padded top lies 40 - (10 - 6) = 36 above the
  // baseline.
  g.offset = vec2(static_cast<float>(x0 - kPadding) - penX, baseline - static_cast<float>(y0 - kPadding));
  const float inv = 1.0f / kSize;
  g.uv = vec4(ax * inv, ay * inv, (ax + w) * inv, (ay + h) * inv);
  SDL_FreeSurface(s);
  return true;
}

void GlyphAtlas::upload() {
  if (dirtyMax_ < dirtyMin_ || !texture_) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMin_, kSize, dirtyMax_ - dirtyMin_ + 1, GL_RED, GL_UNSIGNED_BYTE,
                  pixels_.data() + static_cast<std::size_t>(dirtyMin_) * kSize);
  // An inverted range means nothing is dirty; the min and max in render() then work from the first
  // glyph on.
  dirtyMin_ = kSize;
  dirtyMax_ = -1;
}

}  // namespace engine::gl
