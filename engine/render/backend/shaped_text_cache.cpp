/*
 * Renders whole runs of text as single images and keeps them in a few texture pages. get() looks
 * the run up by hash; on a miss fontFor() chooses a font and sets its size, freeSlot() supplies a
 * slot, and render() draws, crops and uploads the image to the spot place() finds. Slots and pages
 * carry the frame of their last use, which decides what is evicted, so beginFrame() has to be
 * called once per frame. Unlike the glyph atlas, pixels go to the GPU at once, so get() needs a
 * current GL context.
 */
#include "engine/render/backend/shaped_text_cache.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include "engine/log/log.h"
#include "engine/render/backend/surface_ink.h"

#include "engine/render/rich_text.h"

namespace engine::gl {
namespace {

constexpr int kPad = GlyphAtlas::kPadding;
constexpr int kMinPixels = 4, kMaxPixels = 200;  // bigger text is rendered at the cap and scaled

// Mixes the bytes one at a time, then folds in size, script and direction packed into separate
// bits: 48 px gives 48 << 9 = 24576, and right-to-left adds 1. Two strings can still share a key,
// which is why get() also compares the stored text.
std::uint64_t keyOf(std::string_view text, int pixels, TextScript script, bool rtl) {
  std::uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    // The cast keeps bytes from 0x80 up, common in UTF-8, from being sign-extended into the high
    // bits.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  const std::uint64_t extra = (static_cast<std::uint64_t>(pixels) << 9) | (static_cast<std::uint64_t>(script) << 1) | (rtl ? 1u : 0u);
  return h ^ (extra * 0x9E3779B97F4A7C15ull);
}

}  // namespace

// Scripts without a font of their own (Latin, Greek, Cyrillic, CJK) prefer the general one.
bool ShapedTextCache::prefers(const Font& f, TextScript script) {
  // A complex script matches only fonts tagged with that same script; the others all match fonts
  // tagged Common.
  return f.script == (isComplexScript(script) ? script : TextScript::Common);
}

ShapedTextCache::~ShapedTextCache() {
  // As fonts are opened lazily, some may still be null here. Open ones must be closed before
  // TTF_Quit.
  for (Font& f : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  for (Page& p : pages_)
    if (p.texture) glDeleteTextures(1, &p.texture);
  if (ttfStarted_) TTF_Quit();
}

bool ShapedTextCache::init() {
  if (TTF_Init() != 0) {
    Log::errorf("text: SDL_ttf failed to start ({}); shaped scripts will not be drawn", TTF_GetError());
    return false;
  }
  ttfStarted_ = true;
  int hbMajor = 0, hbMinor = 0, hbPatch = 0;
  TTF_GetHarfBuzzVersion(&hbMajor, &hbMinor, &hbPatch);
  // SDL_ttf reports version 0 when it was built without HarfBuzz. Text is still drawn then, only
  // unshaped.
  if (hbMajor == 0 && hbMinor == 0) Log::warnf("text: SDL_ttf has no shaping engine; Arabic and Thai will look wrong");

  // Fallback list: a font is tried for runs of its own script first, then for any run.
  fonts_ = {
      {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", 0, TextScript::Arabic},
      {"/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf", 0, TextScript::Arabic},
      {"/usr/share/fonts/truetype/noto/NotoSansHebrew-Bold.ttf", 0, TextScript::Hebrew},
      {"/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", 0, TextScript::Thai},
      {"/usr/share/fonts/truetype/tlwg/Loma.ttf", 0, TextScript::Thai},
      {"/usr/share/fonts/truetype/noto/NotoSansLao-Bold.ttf", 0, TextScript::Lao},
      {"/usr/share/fonts/truetype/noto/NotoSansKhmer-Bold.ttf", 0, TextScript::Khmer},
      {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf", 0, TextScript::Devanagari},
      {"/usr/share/fonts/truetype/noto/NotoSansBengali-Bold.ttf", 0, TextScript::Bengali},
      {"/usr/share/fonts/truetype/noto/NotoSansTamil-Bold.ttf", 0, TextScript::Tamil},
      // Latin, Greek, Cyrillic and CJK (face 2 of the collection is the simplified Chinese one).
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2, TextScript::Common},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, TextScript::Common},
  };

  pages_.resize(kPages);
  for (Page& p : pages_) {
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // The storage starts with undefined contents. That is fine because render() uploads each image
    // together with its zeroed padding.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // With room for kMaxEntries reserved and freeSlot() never growing past that, slots_ does not
  // reallocate, so entry pointers from get() stay valid until their slot is released.
  slots_.reserve(kMaxEntries);
  index_.reserve(kMaxEntries * 2);
  buffer_.reserve(256);
  scratch_.reserve(256 * 256);
  return true;
}

const ShapedTextCache::Entry* ShapedTextCache::get(std::string_view text, float pixelSize, TextScript script, bool rtl) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
  if (pages_.empty() || text.empty() || !(pixelSize > 0.0f)) return nullptr;
  // Sizes are rounded to whole pixels so that nearly equal ones share an entry: 23.6 and 24.3 both
  // use 24, and 300 is capped at 200.
  const int pixels = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinPixels, kMaxPixels);
  const std::uint64_t key = keyOf(text, pixels, script, rtl);
  if (auto it = index_.find(key); it != index_.end()) {
    Slot& s = slots_[it->second];
    if (s.text == text) {
      s.lastFrame = frame_;
      // Refreshing the page too keeps place() from clearing it while this frame draws from it.
      // Entries without ink have page -2 and no page to refresh.
      if (s.page >= 0) pages_[static_cast<std::size_t>(s.page)].lastFrame = frame_;
      return &s.entry;
    }
    release(it->second);  // a different string with the same key: replace it
  }
  ++misses_;
  TTF_Font* font = fontFor(text, script, pixels);
  if (!font) return nullptr;
  // The slot is taken before rendering, but it is indexed only after success. A failed run leaves
  // the slot free and is tried again on the next call.
  const std::size_t slot = freeSlot();
  Slot& s = slots_[slot];
  if (!render(font, text, pixels, script, rtl, s)) {
    s.page = -1;
    return nullptr;
  }
  s.text.assign(text);
  s.key = key;
  s.lastFrame = frame_;
  index_[key] = static_cast<std::uint32_t>(slot);
  return &s.entry;
}

// Returns the first font that covers the run, else the one covering the most of it, set to the
// asked size. Null means that no font could be opened.
TTF_Font* ShapedTextCache::fontFor(std::string_view text, TextScript script, int pixels) {
  TTF_Font* best = nullptr;
  // Starting at -1 lets a font that provides nothing still become the last resort; on a tie the
  // earlier font stays.
  int bestCount = -1;
  for (int pass = 0; pass < 2; ++pass) {
    for (Font& f : fonts_) {
      // Pass 0 takes only the preferred fonts and pass 1 only the rest. Fonts that failed to open
      // are skipped for good, so the warning appears once for each.
      if ((pass == 0) != prefers(f, script) || f.failed) continue;
      if (!f.font) {
        f.font = TTF_OpenFontIndex(f.path, pixels, f.face);
        if (!f.font) {
          f.failed = true;
          Log::warnf("text: font {} could not be opened ({})", f.path, TTF_GetError());
          continue;
        }
      }
      int provided = 0, needed = 0;
      // The loop has no step of its own and relies on decodeUtf8 to advance i.
      for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = decodeUtf8(text, i);
        // Common characters that are not combining marks do not count, so a space or digit cannot
        // rule out a script's font. A run made only of these has 0 of 0 and takes the first font
        // that opens.
        if (scriptOf(cp) == TextScript::Common && !isCombiningMark(cp)) continue;
        ++needed;
        if (TTF_GlyphIsProvided32(f.font, cp)) ++provided;
      }
      if (provided == needed) {
        TTF_SetFontSize(f.font, pixels);
        return f.font;
      }
      if (provided > bestCount) {
        bestCount = provided;
        best = f.font;
      }
    }
  }
  if (best) TTF_SetFontSize(best, pixels);
  else Log::warnf("text: no font can draw \"{}\"", text);
  return best;
}

bool ShapedTextCache::render(TTF_Font* font, std::string_view text, int pixels, TextScript script, bool rtl, Slot& s) {
  // Fonts are shared between runs, so script and direction are set again for each one. On failure
  // the text is drawn anyway, with a single warning.
  if (TTF_SetFontScriptName(font, scriptTag(script)) != 0 ||
      TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) != 0) {
    if (!warnedNoShaping_) Log::warnf("text: shaping is unavailable ({})", TTF_GetError());
    warnedNoShaping_ = true;
  }
  buffer_.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, buffer_.c_str(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
  int rendered = pixels;
  // 1024 - 2 * 6 - 8 = 1004 pixels remain for the text itself.
  const int room = kPageSize - 2 * kPad - 8;
  if (w > room || h > room) {
    // Too long for a page: render smaller and let the quad scale it up.
    rendered = std::max(kMinPixels, pixels * room / std::max(w, h));
    TTF_SetFontSize(font, rendered);
    if (TTF_SizeUTF8(font, buffer_.c_str(), &w, &h) != 0 || w > room || h > room) return false;
  }
  Entry& e = s.entry;
  e = Entry{};
  // Size and advance are both in rendered pixels, so a caller scales by the wanted size over
  // bucketSize, which also undoes the shrinking above.
  e.glyph.bucketSize = static_cast<float>(rendered);
  e.glyph.advance = static_cast<float>(w);
  s.page = -2;  // drawn nothing yet; an entry with no ink keeps only its advance

  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, buffer_.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* surf = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  // The ascent must be read before the size is restored, since it has to match the rendered
  // surface.
  const float ascent = static_cast<float>(TTF_FontAscent(font));
  if (rendered != pixels) TTF_SetFontSize(font, pixels);
  if (!surf) return true;
  const InkBox ink = inkBounds(surf);
  const int x0 = ink.x0, y0 = ink.y0, x1 = ink.x1, y1 = ink.y1;
  if (ink.empty()) {
    SDL_FreeSurface(surf);
    return true;
  }
  const int iw = x1 - x0 + 1 + 2 * kPad, ih = y1 - y0 + 1 + 2 * kPad;
  int page = 0, px = 0, py = 0;
  // place() does not recheck the size after clearing a page, so anything larger than a page has to
  // be refused here.
  if (iw > kPageSize || ih > kPageSize || !place(iw, ih, page, px, py)) {
    SDL_FreeSurface(surf);
    Log::warnf("text: no room for shaped text \"{}\" this frame", text);
    return false;
  }
  scratch_.assign(static_cast<std::size_t>(iw) * ih, 0);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      scratch_[static_cast<std::size_t>(y - y0 + kPad) * iw + (x - x0 + kPad)] = surfaceAlpha(surf, x, y);
  glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(page)].texture);
  // Rows are iw bytes long with no gap. Under the default alignment of 4, a 101-byte row would be
  // read as 104 and the image would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, iw, ih, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());

  // The surface has the pen at x = 0 and the baseline at the font's ascent.
  const float inv = 1.0f / static_cast<float>(kPageSize);
  e.glyph.size = vec2(static_cast<float>(iw), static_cast<float>(ih));
  e.glyph.offset = vec2(static_cast<float>(x0 - kPad), ascent - static_cast<float>(y0 - kPad));
  e.glyph.uv = vec4(px * inv, py * inv, (px + iw) * inv, (py + ih) * inv);
  e.texture = pages_[static_cast<std::size_t>(page)].texture;
  s.page = page;
  SDL_FreeSurface(surf);
  return true;
}

bool ShapedTextCache::place(int w, int h, int& page, int& x, int& y) {
  // Tests whether the image fits and opens a new shelf if the current one is too full. The page is
  // changed only once the new shelf is known to have room, so a refusal leaves it as it was.
  const auto fits = [&](Page& p) {
    if (p.shelfX + w > kPageSize) {
      if (p.shelfY + p.shelfH + h > kPageSize) return false;
      p.shelfX = 0;
      p.shelfY += p.shelfH;
      p.shelfH = 0;
    }
    // On the current shelf the image may be taller than its neighbours, so the height is checked
    // here as well.
    return p.shelfY + h <= kPageSize;
  };
  int chosen = -1;
  for (std::size_t i = 0; i < pages_.size() && chosen < 0; ++i)
    if (fits(pages_[i])) chosen = static_cast<int>(i);
  if (chosen < 0) {
    // Clear the page drawn from longest ago, unless this frame already uses it.
    for (std::size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].lastFrame != frame_ && (chosen < 0 || pages_[i].lastFrame < pages_[static_cast<std::size_t>(chosen)].lastFrame))
        chosen = static_cast<int>(i);
    // Every page is in use by this frame, and clearing one would replace images that are still to
    // be drawn.
    if (chosen < 0) return false;
    clearPage(chosen);
  }
  Page& p = pages_[static_cast<std::size_t>(chosen)];
  page = chosen;
  x = p.shelfX;
  y = p.shelfY;
  p.shelfX += w;
  p.shelfH = std::max(p.shelfH, h);
  p.lastFrame = frame_;
  return true;
}

// Only the bookkeeping is reset; the old texels stay until new images overwrite them.
void ShapedTextCache::clearPage(int page) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].page == page) release(i);
  Page& p = pages_[static_cast<std::size_t>(page)];
  p.shelfX = p.shelfY = p.shelfH = 0;
}

std::size_t ShapedTextCache::freeSlot() {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].page == -1) return i;
  if (slots_.size() < kMaxEntries) {
    slots_.emplace_back();
    return slots_.size() - 1;
  }
  // Evicting the least recently used entry frees its slot but not its area in the page, which
  // comes back only through clearPage().
  std::size_t oldest = 0;
  for (std::size_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].lastFrame < slots_[oldest].lastFrame) oldest = i;
  release(oldest);
  return oldest;
}

void ShapedTextCache::release(std::size_t slot) {
  Slot& s = slots_[slot];
  // A released slot keeps its old key, so the index entry is erased only if it still points to
  // this slot.
  if (auto it = index_.find(s.key); it != index_.end() && it->second == slot) index_.erase(it);
  s.page = -1;
  s.entry = Entry{};
}

}  // namespace engine::gl
