/*
 * Turns a draw list's interface commands into textured quads and draws them in few calls. draw()
 * walks the commands in order: beginCommand() sets rotation and clip, then addQuad() or addText()
 * sends rectangles, glyphs and sprites through pushQuad(), which appends four vertices and groups
 * quads of equal GL state into pieces. mergePieces() then copies the vertices into sorted_ in
 * drawing order and builds ranges_, one draw call per range. Text passes through layout(), which
 * leaves its result in the shared placed_ and lineWidths_, so it must be used before the next
 * layout() or measure(). init() has to succeed first, with the GL context current.
 */
#include "engine/render/backend/gl_ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/log/log.h"

#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/gl_shaders.h"
#include "engine/render/ui_fill_bounds.h"
#include "engine/render/ui_piece_order.h"

namespace engine::gl {
namespace {

// The largest size_t cannot be an index into placed_, so it marks a line that has no place to
// break yet.
constexpr std::size_t kNoBreak = static_cast<std::size_t>(-1);

// Scripts written without spaces may wrap after any character, so these ranges count as break
// places: U+4E2D lies within 0x2E80..0x9FFF and gives true, while a Latin letter gives false and
// waits for a space.
bool breaksAfter(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Paired punctuation drawn in a right-to-left run shows its mirror image.
char32_t mirrored(char32_t cp) {
  switch (cp) {
    case U'(': return U')';
    case U')': return U'(';
    case U'[': return U']';
    case U']': return U'[';
    case U'{': return U'}';
    case U'}': return U'{';
    case U'<': return U'>';
    case U'>': return U'<';
    case 0x00AB: return 0x00BB;
    case 0x00BB: return 0x00AB;
    default: return cp;
  }
}

}  // namespace

// Stops at the first program that does not build; the ones already built stay in programs_ until
// shutdown() deletes them.
bool UiPass::init() {
  const char* names[kPrograms] = {"interface shapes", "interface pictures", "interface radial fills",
                                  "interface text", "interface outlined text"};
  for (int i = 0; i < kPrograms; ++i) {
    // GLSL wants the #version line first, and the kind's define must precede the body whose #if
    // blocks test it.
    const std::string source = std::string(kUiFragmentHeader) + kUiKindDefines[i] + kUiFragmentBody;
    programs_[i] = buildProgram(names[i], kUiVertex, source.c_str());
    if (!programs_[i]) return false;
    uScreen_[i] = glGetUniformLocation(programs_[i], "uScreen");
    // glUniform1i acts on the program in use, so it is bound first. The sampler units are stored
    // in the program and need setting only once. A kind without one of the samplers gets location
    // -1, which GL ignores.
    glUseProgram(programs_[i]);
    glUniform1i(glGetUniformLocation(programs_[i], "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(programs_[i], "uSprite"), 1);
  }

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Bound while the vertex array is bound, so the index buffer becomes part of its state and
  // draw() gets it back by binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto attr = [](GLuint loc, int n, std::size_t off) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(off));
  };
  // Locations and component counts must match the layout lines of kUiVertex; a new Vertex field
  // needs a change in both.
  attr(0, 2, offsetof(Vertex, pos));
  attr(1, 2, offsetof(Vertex, uv));
  attr(2, 4, offsetof(Vertex, color));
  attr(3, 4, offsetof(Vertex, color2));
  attr(4, 2, offsetof(Vertex, local));
  attr(5, 4, offsetof(Vertex, shape));
  attr(6, 4, offsetof(Vertex, fill));
  glBindVertexArray(0);

  vertices_.reserve(4 * 4096);
  ranges_.reserve(64);
  pieces_.reserve(512);
  pieceOrder_.reserve(512);
  sorted_.reserve(4 * 4096);
  runs_.reserve(64);
  placed_.reserve(512);
  scriptRuns_.reserve(64);
  lineWidths_.reserve(32);
  levels_.reserve(512);
  order_.reserve(512);
  sprites_.reserve(32);
  return true;
}

// Names are zeroed after deletion, so a second call deletes nothing. The GL context must still be
// current.
void UiPass::shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  for (GLuint& p : programs_) {
    if (p) glDeleteProgram(p);
    p = 0;
  }
  vbo_ = ibo_ = vao_ = 0;
}

// The table grows to reach the index: setting 5 in an empty table makes six entries, with 0 to 4
// left at their defaults.
void UiPass::setSprite(int index, TextureId texture, vec4 uv) {
  if (index < 0 || index > 4096) {
    Log::warnf("text: sprite index {} out of range", index);
    return;
  }
  if (sprites_.size() <= static_cast<std::size_t>(index)) sprites_.resize(static_cast<std::size_t>(index) + 1);
  sprites_[static_cast<std::size_t>(index)] = {texture, uv};
}

// Sine and cosine are worked out once per command, not per corner. Setting newCommand_ makes the
// next quad open a new piece even when its GL state is unchanged, so a piece never mixes two
// commands and its box covers one command only.
void UiPass::beginCommand(float angle, vec2 centre, std::uint16_t clip) {
  turning_ = angle != 0.0f;
  turn_ = turning_ ? vec2(std::cos(angle), std::sin(angle)) : vec2(1.0f, 0.0f);
  centre_ = centre;
  clip_ = clip;
  newCommand_ = true;
}

void UiPass::pushQuad(vec4 r, vec4 uv, Color c, Color c2, vec4 shape, vec4 fill, std::uint16_t texture, GLuint glyphs,
                      const vec4* part) {
  // Order matters here: a textured radial fill has fill.x 2 and fill.w 1 and must go to the radial
  // program, which samples the texture itself, so that test comes before the sprite one.
  const std::uint8_t program = shape.w > 0.5f ? (fill.z > 0.0f ? kOutlineProgram : kGlyphProgram)
                               : fill.x > 1.5f ? kRadialProgram
                               : fill.w > 0.5f ? kSpriteProgram
                                               : kSolidProgram;
  const Range state{0, 0, texture, glyphs, clip_, program};
  if (newCommand_ || pieces_.empty() || !pieces_.back().sameState(state)) {
    pieces_.push_back(state);
    pieces_.back().firstQuad = static_cast<std::uint32_t>(vertices_.size() / 4);
    // An inside-out box, so the first corner's min and max replace all four values.
    pieces_.back().box = vec4(1e30f, 1e30f, -1e30f, -1e30f);
    newCommand_ = false;
  }
  Range& piece = pieces_.back();
  ++piece.quadCount;
  const vec2 half(r.z * 0.5f, r.w * 0.5f);
  // Only `part` of the rect is drawn (x0, y0, x1, y1 from its bottom-left); the shape's
  // local coordinates and the texture's still span the whole rect.
  const vec4 box = part ? *part : vec4(0.0f, 0.0f, r.z, r.w);
  const vec2 corners[4] = {{box.x, box.y}, {box.z, box.y}, {box.z, box.w}, {box.x, box.w}};
  for (int i = 0; i < 4; ++i) {
    const vec2 at = corners[i];
    // A rect with no width or height takes coordinate 0 instead of dividing by zero.
    const vec2 t(r.z > 0.0f ? at.x / r.z : 0.0f, r.w > 0.0f ? at.y / r.w : 0.0f);
    // v runs down the texture (uv.y is its top row) as the rect runs up.
    const vec2 texel(uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y);
    vec2 p = vec2(r.x, r.y) + at;
    if (turning_) {
      const vec2 d = p - centre_;
      p = centre_ + vec2(turn_.x * d.x - turn_.y * d.y, turn_.y * d.x + turn_.x * d.y);
    }
    // local stays unrotated: corner shapes and fills turn with the quad.
    vertices_.push_back({p, texel, c, c2, at - half, shape, fill});
    // Grown from the corners after turning, so the box encloses a rotated quad too.
    piece.box = vec4(glm::min(vec2(piece.box), p), glm::max(vec2(piece.box.z, piece.box.w), p));
  }
}

// A piece's firstQuad counts in vertices_, a range's in sorted_. Neighbours in pieceOrder_ with
// equal state share a range: states A, B, A ordered as 0, 2, 1 give two ranges, the first holding
// the quads of both A pieces.
void UiPass::mergePieces() {
  sorted_.clear();
  ranges_.clear();
  // Past this many the pairwise look costs more than the draw calls it saves.
  constexpr std::size_t kMostPieces = 1024;
  orderUiPieces(pieces_, pieceOrder_, kMostPieces);
  for (const std::uint32_t index : pieceOrder_) {
    const Range& piece = pieces_[index];
    if (ranges_.empty() || !ranges_.back().sameState(piece)) {
      ranges_.push_back(piece);
      ranges_.back().firstQuad = static_cast<std::uint32_t>(sorted_.size() / 4);
      ranges_.back().quadCount = 0;
    }
    ranges_.back().quadCount += piece.quadCount;
    const auto first = vertices_.begin() + static_cast<std::ptrdiff_t>(piece.firstQuad) * 4;
    sorted_.insert(sorted_.end(), first, first + static_cast<std::ptrdiff_t>(piece.quadCount) * 4);
  }
}

// Quads with no area, no opacity or an empty fill leave no vertices at all.
void UiPass::addQuad(const UiQuad& q) {
  if (q.rect.z <= 0.0f || q.rect.w <= 0.0f || q.color.a <= 0.0f) return;
  if (q.fill != UiFill::None && q.fillAmount <= 0.0f) return;
  // These numbers are a contract with pushQuad() and the shader, which test for above 0.5
  // (horizontal) and above 1.5 (radial).
  const float mode = q.fill == UiFill::Horizontal ? 1.0f : (q.fill == UiFill::Radial ? 2.0f : 0.0f);
  const vec4 part = uiFillBounds(q);
  if (part.z <= part.x || part.w <= part.y) return;
  pushQuad(q.rect, q.uv, q.color, Color(0.0f), vec4(q.rect.z * 0.5f, q.rect.w * 0.5f, std::max(0.0f, q.cornerRadius), 0.0f),
           vec4(mode, std::clamp(q.fillAmount, 0.0f, 1.0f), 0.0f, q.texture.valid() ? 1.0f : 0.0f), q.texture.value,
           0, &part);
}

// The flag is set before trying, so a failed font start is not repeated on each text or frame. The
// shaped-word cache starts only if the atlas did.
void UiPass::ensureFonts() {
  if (fontTried_) return;
  fontTried_ = true;
  if (atlas_.init()) shaped_.init();
}

// Parses the markup into runs_, splits those by script, and adds one Placed per glyph, shaped word
// or sprite in reading order, wrapping as it goes. orderLines() then replaces the x values with
// visual ones.
float UiPass::layout(std::string_view text, const UiText& t) {
  placed_.clear();
  lineWidths_.clear();
  parseRichText(text, t.color, runs_);
  // The first text run with a strong direction decides for the whole text; with none, -1 remains
  // and the base is left to right.
  int direction = -1;
  for (const TextRun& run : runs_)
    if (run.kind == TextRun::Kind::Text && direction < 0) direction = firstStrongDirection(text.substr(run.offset, run.length));
  const bool baseRtl = direction == 1;
  const float px = t.pixelSize;
  float pen = 0.0f;
  int line = 0;
  // lineStart is the index in placed_ where the current line begins; breakAt is the index just
  // after its last break place.
  std::size_t lineStart = 0, breakAt = kNoBreak;

  // Wrapping works in logical order; lines are put in visual order afterwards.
  const auto wrapIfNeeded = [&](float advance, bool isSpace) {
    // The first item of a line is kept however wide it is; wrapping it would only leave an empty
    // line behind.
    if (t.maxWidth <= 0.0f || pen + advance <= t.maxWidth || placed_.size() <= lineStart) return false;
    std::size_t from = placed_.size();
    // With a limit of 100, the pen at 90 and a break place at x 50, an item 20 wide moves
    // everything after the break to the next line, 50 to the left, and lands at 40 itself. Without
    // a break place the line splits right before the new item and the pen returns to 0.
    if (!isSpace && breakAt != kNoBreak && breakAt > lineStart && breakAt < placed_.size()) from = breakAt;
    const float shift = from < placed_.size() ? placed_[from].x : pen;
    for (std::size_t k = from; k < placed_.size(); ++k) {
      placed_[k].x -= shift;
      placed_[k].line = line + 1;
    }
    ++line;
    pen -= shift;
    lineStart = from;
    breakAt = kNoBreak;
    return isSpace;  // a space at a wrap point is dropped
  };
  const auto add = [&](Placed p, bool isSpace, bool breakAfter) {
    if (wrapIfNeeded(p.width, isSpace)) return;
    p.x = pen;
    p.line = line;
    placed_.push_back(p);
    pen += p.width;
    if (breakAfter) breakAt = placed_.size();
  };
  // Odd levels read right to left and take the mirrored character. The scale leads from the size
  // the atlas drew at to the size asked for: 32 drawn at 24 gives 0.75. A missing glyph leaves a
  // blank half the pixel size wide.
  const auto addGlyph = [&](char32_t cp, Color color, std::uint8_t level) {
    if (level & 1u) cp = mirrored(cp);
    const GlyphAtlas::Glyph* g = atlas_.glyph(cp, px);
    const float scale = g ? px / g->bucketSize : 1.0f;
    Placed p{0.0f, g ? g->advance * scale : px * 0.5f, 0, g ? *g : GlyphAtlas::Glyph{}, 0, -1, color, scale, level,
             !g || g->size.x <= 0.0f};
    const bool space = cp == U' ' || cp == 0x3000;
    add(p, space, space || breaksAfter(cp));
  };

  splitter_.split(text, runs_, baseRtl, scriptRuns_);
  for (const ScriptRun& sr : scriptRuns_) {
    const TextRun& run = runs_[sr.source];
    // The advance of 1.15 holds the 1.05 wide picture that addText() draws, with a 0.05 margin on
    // both sides. A line may break after it, but it is not dropped as a space would be.
    if (sr.sprite) {
      add({0.0f, px * 1.15f, 0, GlyphAtlas::Glyph{}, 0, run.sprite, run.color, 1.0f, sr.level, false}, false, true);
      continue;
    }
    // Moving lineStart up keeps later wrapping from touching items before the newline. An empty
    // line still counts towards the text's height.
    if (sr.newline) {
      ++line;
      pen = 0.0f;
      lineStart = placed_.size();
      breakAt = kNoBreak;
      continue;
    }
    const std::string_view piece = text.substr(sr.offset, sr.length);
    if (!sr.shaped) {
      for (std::size_t i = 0; i < piece.size();) {
        const char32_t cp = decodeUtf8(piece, i);
        // Carriage returns are dropped, so a CR LF pair gives just the one line break.
        if (cp != U'\r') addGlyph(cp, run.color, sr.level);
      }
      continue;
    }
    // Shaped runs go word by word (letters never join across a space), so lines can wrap between words.
    // Spaces, digits and punctuation inside them come from the atlas: the script's own font may lack
    // them, and the visual reordering still puts them on the right side.
    std::size_t wordStart = 0;
    // Places piece[wordStart, end) as a single item, so wrapping cannot cut a shaped word. When
    // the cache returns nothing for it, the characters come one by one from the atlas.
    const auto flushWord = [&](std::size_t end) {
      if (end > wordStart) {
        const std::string_view word = piece.substr(wordStart, end - wordStart);
        if (const ShapedTextCache::Entry* e = shaped_.get(word, px, sr.script, sr.rtl())) {
          const float scale = px / e->glyph.bucketSize;
          add({0.0f, e->glyph.advance * scale, 0, e->glyph, e->texture, -1, run.color, scale, sr.level,
               e->texture == 0},
              false, false);
        } else {
          for (std::size_t k = 0; k < word.size();) addGlyph(decodeUtf8(word, k), run.color, sr.level);
        }
      }
    };
    for (std::size_t i = 0; i < piece.size();) {
      const std::size_t at = i;
      const char32_t cp = decodeUtf8(piece, i);
      // Combining marks stay with their word even when their script is Common; splitting there
      // would part a mark from its letter before shaping.
      if (scriptOf(cp) != TextScript::Common || isCombiningMark(cp)) continue;
      // The word before this character goes in first, which keeps placed_ in logical order as
      // orderLines() needs.
      flushWord(at);
      if (cp != U'\r') addGlyph(cp, run.color, sr.level);
      wordStart = i;
    }
    flushWord(piece.size());
  }
  orderLines(line + 1, baseRtl);
  float widest = 0.0f;
  for (float w : lineWidths_) widest = std::max(widest, w);
  return widest;
}

// Line numbers only grow along placed_, so each line is one contiguous stretch. The width recorded
// ends at the last item that draws something, so trailing spaces do not upset centred or
// right-aligned text, and a line of blanks has width 0.
void UiPass::orderLines(int lines, bool rtlParagraph) {
  lineWidths_.assign(static_cast<std::size_t>(lines), 0.0f);
  for (std::size_t k = 0; k < placed_.size();) {
    const int line = placed_[k].line;
    std::size_t end = k;
    while (end < placed_.size() && placed_[end].line == line) ++end;
    const std::size_t n = end - k;
    // These scratch arrays only grow; entries past n are left over from longer lines.
    if (levels_.size() < n) {
      levels_.resize(n);
      order_.resize(n);
    }
    for (std::size_t i = 0; i < n; ++i) levels_[i] = placed_[k + i].level;
    visualOrder(levels_.data(), n, order_.data());
    float x = 0.0f, left = -1.0f, right = 0.0f;
    for (std::size_t v = 0; v < n; ++v) {
      // order_[v] is the logical index, within the line, of the item shown at visual place v.
      Placed& p = placed_[k + order_[v]];
      p.x = x;
      x += p.width;
      if (p.blank) continue;
      if (left < 0.0f) left = p.x;
      right = p.x + p.width;
    }
    // Blanks at the visual start of a right-to-left line (its trailing spaces) do not push it.
    if (rtlParagraph && left > 0.0f) {
      // A right-to-left line showing a 5 wide space and then a 40 wide word has left 5 and right
      // 45; after the shift the word starts at 0 and the width is 40.
      for (std::size_t i = k; i < end; ++i) placed_[i].x -= left;
      right -= left;
    }
    lineWidths_[static_cast<std::size_t>(line)] = right;
    k = end;
  }
}

// Overwrites the layout buffers. The height follows the same sum as addText(): ascent 20, descent
// 6 and line height 30 give 86 for three lines.
vec2 UiPass::measure(std::string_view text, float pixelSize) {
  ensureFonts();
  UiText t;
  t.pixelSize = pixelSize;
  const float w = layout(text, t);
  const float lines = static_cast<float>(lineWidths_.size());
  return vec2(w, atlas_.ascent(pixelSize) + atlas_.descent(pixelSize) + (lines - 1.0f) * atlas_.lineHeight(pixelSize));
}

void UiPass::addText(const DrawList& list, const UiText& t) {
  if (!atlas_.ready() || t.pixelSize <= 0.5f || t.pixelSize > 1000.0f) return;
  const std::string_view text = list.text(t);
  if (text.empty()) return;
  layout(text, t);
  const float px = t.pixelSize;
  const float lh = atlas_.lineHeight(px), asc = atlas_.ascent(px), desc = atlas_.descent(px);
  const float lines = static_cast<float>(lineWidths_.size());
  const float total = asc + desc + (lines - 1.0f) * lh;
  // y runs upwards, so the block hangs below top. With a total of 86 and position.y at 100, top is
  // 100, 143 or 186 as the position marks the block's top, middle or bottom.
  const float top = t.valign == TextVAlign::Top ? t.position.y
                    : t.valign == TextVAlign::Middle ? t.position.y + total * 0.5f
                                                     : t.position.y + total;

  const auto emit = [&](vec2 shift, bool shadow) {
    for (const Placed& p : placed_) {
      // Alignment uses the line's own width, so the lines of a block are centred or right-aligned
      // one by one.
      const float lw = lineWidths_[static_cast<std::size_t>(p.line)];
      const float x0 = t.position.x - (t.align == TextAlign::Center ? lw * 0.5f : t.align == TextAlign::Right ? lw : 0.0f);
      const float baseline = top - asc - static_cast<float>(p.line) * lh;
      const vec2 pen = vec2(x0 + p.x, baseline) + shift;
      if (p.sprite >= 0) {
        // A sprite without a texture is skipped, but its advance stays as a gap in the line.
        if (static_cast<std::size_t>(p.sprite) >= sprites_.size() || !sprites_[p.sprite].texture.valid()) continue;
        const Sprite& sp = sprites_[static_cast<std::size_t>(p.sprite)];
        const float size = px * 1.05f;
        // The picture keeps its own colours; only the alpha of the text colour carries over.
        const Color c = shadow ? t.shadowColor : Color(1.0f, 1.0f, 1.0f, p.color.a);
        pushQuad(vec4(pen.x + px * 0.05f, pen.y - desc * 0.6f, size, size), sp.uv, c, Color(0.0f),
                 vec4(size * 0.5f, size * 0.5f, 0.0f, 0.0f), vec4(0.0f, 1.0f, 0.0f, 1.0f), sp.texture.value);
        continue;
      }
      if (p.blank) continue;
      const GlyphAtlas::Glyph& g = p.glyph;
      const float s = p.scale;
      // The glyph's offset leads from the pen to the image's top-left corner, so the height is
      // taken off to reach the bottom-left corner that pushQuad() expects.
      const vec4 rect(pen.x + g.offset.x * s, pen.y + (g.offset.y - g.size.y) * s, g.size.x * s, g.size.y * s);
      // Screen pixels become texels of the glyph image: an outline of 3 at scale 0.5 is 6 texels.
      // The cap keeps the shader's taps within the padding around the glyph, short of its
      // neighbours.
      const float outlineTexels = std::min(t.outline / s, static_cast<float>(GlyphAtlas::kPadding - 1));
      const float texSize = static_cast<float>(p.glyphs ? ShapedTextCache::kPageSize : atlas_.size());
      // Zero here is what makes pushQuad() choose the plain glyph program, with one texture tap in
      // place of many.
      const float outlineUv = t.outline > 0.0f ? outlineTexels / texSize : 0.0f;
      Color c = shadow ? Color(vec3(t.shadowColor), t.shadowColor.a * p.color.a) : p.color;
      // The shadow's outline takes the shadow colour, so an outlined text casts a shadow of its
      // full, outlined shape.
      Color c2 = shadow ? c : Color(vec3(t.outlineColor), t.outlineColor.a * p.color.a);
      pushQuad(rect, g.uv, c, c2, vec4(0.0f, 0.0f, 0.0f, 1.0f), vec4(0.0f, 0.0f, outlineUv, 0.0f), 0, p.glyphs);
    }
  };
  // The shadow goes in first so that the text follows it in drawing order; both use the same
  // layout.
  if (t.shadowOffset != vec2(0.0f) && t.shadowColor.a > 0.0f) emit(t.shadowOffset, true);
  emit(vec2(0.0f), false);
}

// Layout and merging run on the CPU first; GL state is touched for drawing only if some quad is
// left. On return the depth test and culling are off and blending is on, so a later pass must set
// what it needs.
void UiPass::draw(const DrawList& list, int width, int height, ivec2 origin, const std::vector<GLuint>& textures,
                  RenderStats& stats) {
  if (!programs_[kSolidProgram] || list.ui.empty()) return;
  if (!list.texts.empty()) ensureFonts();
  shaped_.beginFrame();
  vertices_.clear();
  pieces_.clear();
  for (const UiCommand& cmd : list.ui) {
    // Clip numbers start at 1, so equality with the size is still valid; anything larger falls
    // back to 0, no clip.
    const std::uint16_t clip = cmd.clip <= list.clips.size() ? cmd.clip : 0;
    if (cmd.kind == UiCommand::Kind::Quad) {
      if (cmd.index >= list.quads.size()) continue;
      const UiQuad& q = list.quads[cmd.index];
      // Quads turn about the centre of their rect, texts about their position.
      beginCommand(q.rotation, vec2(q.rect.x + 0.5f * q.rect.z, q.rect.y + 0.5f * q.rect.w), clip);
      addQuad(q);
    } else if (cmd.index < list.texts.size()) {
      const UiText& t = list.texts[cmd.index];
      beginCommand(t.rotation, t.position, clip);
      addText(list, t);
    }
  }
  beginCommand(0.0f, vec2(0.0f), 0);
  if (vertices_.empty()) return;
  mergePieces();
  // Comes after all layout, which is where new glyphs are requested, and before the draws that
  // sample them.
  atlas_.upload();

  const std::size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  // The index pattern is the same for all quads, so it is rebuilt only to grow, by doubling from
  // at least 1024: 3000 quads make it 4096.
  if (quads > iboQuads_) {
    std::size_t n = std::max<std::size_t>(1024, iboQuads_);
    while (n < quads) n *= 2;
    indices_.resize(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
      const auto b = static_cast<std::uint32_t>(q * 4);
      // Two triangles sharing the diagonal from corner 0 to corner 2; quad 2 gives 8, 9, 10 and 8,
      // 10, 11.
      const std::uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(idx, idx + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    iboQuads_ = n;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = sorted_.size() * sizeof(Vertex);
  if (bytes > vboBytes_) {
    vboBytes_ = std::max(bytes, vboBytes_ * 2);
    // Only allocates; the vertices follow in the glBufferSubData call. At least doubling the size
    // keeps reallocations rare.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sorted_.data());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colours are not premultiplied, hence source alpha for them. Alpha itself uses a factor of one,
  // so the target's coverage builds up as a + d * (1 - a).
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // At least 1 in both directions, because the vertex shader divides by it.
  const vec2 screen(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  for (int i = 0; i < kPrograms; ++i) {
    glUseProgram(programs_[i]);
    glUniform2f(uScreen_[i], screen.x, screen.y);
  }
  // kPrograms is one past the last index, so the first range always binds its program.
  std::uint8_t boundProgram = kPrograms;
  GLuint boundGlyphs = 0;
  // Tracks the scissor as off from the start, so the scissor test must be disabled on entry; the
  // end of this method leaves it that way.
  std::uint16_t scissor = 0;
  for (const Range& r : ranges_) {
    if (r.clip != scissor) {
      scissor = r.clip;
      if (scissor == 0) {
        glDisable(GL_SCISSOR_TEST);
      } else {
        const UiClip& c = list.clips[scissor - 1u];
        // Rounded outwards to whole pixels: x 10.4 with width 20.2 covers 10 to 31. The size is
        // held at 0 or more below, as GL rejects negative ones.
        const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        const int x1 = static_cast<int>(std::ceil(c.x + c.z)), y1 = static_cast<int>(std::ceil(c.y + c.w));
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin.x + x0, origin.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      }
    }
    if (r.program != boundProgram) {
      boundProgram = r.program;
      glUseProgram(programs_[boundProgram]);
    }
    const GLuint glyphs = r.glyphs ? r.glyphs : atlas_.texture();
    if (glyphs != boundGlyphs) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, glyphs);
      boundGlyphs = glyphs;
    }
    glActiveTexture(GL_TEXTURE1);
    // Ids start at 1. Ranges with no texture, or an id past the table, put the atlas on unit 1.
    const GLuint tex = r.texture && r.texture <= textures.size() ? textures[r.texture - 1u] : atlas_.texture();
    glBindTexture(GL_TEXTURE_2D, tex);
    // The offset is in bytes: six indices of four bytes per quad, so a range starting at quad 10
    // begins at byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(r.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  stats.uiQuads += static_cast<std::uint32_t>(quads);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace engine::gl
