#pragma once
// Whole strings shaped and rendered by SDL_ttf (HarfBuzz inside: joined Arabic
// letters, right-to-left order, stacked Thai and Devanagari marks), packed into a
// few square single-channel pages and drawn like atlas glyphs. Entries are keyed
// by (string, pixel size, script, direction); a full cache evicts the least
// recently used entry, and a full set of pages clears the least recently used
// page (never one drawn from in the current frame). Hits allocate nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/backend/glyph_atlas.h"
#include "engine/render/script_runs.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

class ShapedTextCache {
 public:
  struct Entry {
    GlyphAtlas::Glyph glyph;  // the whole string as one glyph; bucketSize is the rendered pixel size
    GLuint texture = 0;       // page the image lives in
  };

  static constexpr int kPageSize = 1024;
  static constexpr int kPages = 4;
  static constexpr std::size_t kMaxEntries = 512;

  ShapedTextCache() = default;
  ~ShapedTextCache();
  ShapedTextCache(const ShapedTextCache&) = delete;
  ShapedTextCache& operator=(const ShapedTextCache&) = delete;

  // Starts SDL_ttf and creates the page textures; false (logged) when that fails.
  bool init();
  bool ready() const { return !pages_.empty(); }
  // Marks a new frame: pages used before it may be cleared again.
  void beginFrame() { ++frame_; }

  // The shaped image of text (one line, no markup) or nullptr when no font can draw it.
  const Entry* get(std::string_view text, float pixelSize, TextScript script, bool rtl);

  std::size_t entryCount() const { return index_.size(); }
  std::uint64_t misses() const { return misses_; }

 private:
  struct Slot {
    std::string text;
    std::uint64_t key = 0;
    std::uint32_t lastFrame = 0;
    int page = -1;  // -1: free
    Entry entry;
  };
  struct Page {
    GLuint texture = 0;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    std::uint32_t lastFrame = 0;
  };
  struct Font {
    const char* path;
    int face;
    TextScript script;  // tried first for this script; Common: the general font for simple scripts
    TTF_Font* font = nullptr;
    bool failed = false;
  };

  static bool prefers(const Font& f, TextScript script);
  TTF_Font* fontFor(std::string_view text, TextScript script, int pixelSize);
  bool render(TTF_Font* font, std::string_view text, int pixelSize, TextScript script, bool rtl, Slot& slot);
  bool place(int w, int h, int& page, int& x, int& y);
  void clearPage(int page);
  std::size_t freeSlot();
  void release(std::size_t slot);

  std::vector<Font> fonts_;
  std::vector<Page> pages_;
  std::vector<Slot> slots_;
  std::unordered_map<std::uint64_t, std::uint32_t> index_;
  std::string buffer_;                // NUL-terminated copy handed to SDL_ttf
  std::vector<std::uint8_t> scratch_;  // padded image being uploaded
  std::uint32_t frame_ = 1;
  std::uint64_t misses_ = 0;
  bool ttfStarted_ = false;
  bool warnedNoShaping_ = false;
};

}  // namespace engine::gl
