#include "engine/render/backend/gl_ui_pass.h"

#include <algorithm>
#include <cstddef>

#include "engine/log/log.h"

#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/gl_shaders.h"

namespace engine::gl {
namespace {

constexpr std::size_t kNoBreak = static_cast<std::size_t>(-1);

bool breaksAfter(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x0E00 && cp <= 0x0E7F);
}

}  // namespace

bool UiPass::init() {
  program_ = buildProgram("interface", kUiVertex, kUiFragment);
  if (!program_) return false;
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
  glUniform1i(glGetUniformLocation(program_, "uSprite"), 1);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto attr = [](GLuint loc, int n, std::size_t off) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(off));
  };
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
  runs_.reserve(64);
  placed_.reserve(512);
  lineWidths_.reserve(32);
  sprites_.reserve(32);
  return true;
}

void UiPass::shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  vbo_ = ibo_ = vao_ = program_ = 0;
}

void UiPass::setSprite(int index, TextureId texture, vec4 uv) {
  if (index < 0 || index > 4096) {
    Log::warnf("text: sprite index {} out of range", index);
    return;
  }
  if (sprites_.size() <= static_cast<std::size_t>(index)) sprites_.resize(static_cast<std::size_t>(index) + 1);
  sprites_[static_cast<std::size_t>(index)] = {texture, uv};
}

void UiPass::pushQuad(vec4 r, vec4 uv, Color c, Color c2, vec4 shape, vec4 fill, std::uint16_t texture) {
  if (ranges_.empty() || ranges_.back().texture != texture)
    ranges_.push_back({static_cast<std::uint32_t>(vertices_.size() / 4), 0, texture});
  ++ranges_.back().quadCount;
  const vec2 half(r.z * 0.5f, r.w * 0.5f);
  const vec2 corners[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
  const vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i], uvs[i], c, c2, corners[i] - vec2(r.x, r.y) - half, shape, fill});
}

void UiPass::addQuad(const UiQuad& q) {
  if (q.rect.z <= 0.0f || q.rect.w <= 0.0f || q.color.a <= 0.0f) return;
  if (q.fill != UiFill::None && q.fillAmount <= 0.0f) return;
  const float mode = q.fill == UiFill::Horizontal ? 1.0f : (q.fill == UiFill::Radial ? 2.0f : 0.0f);
  pushQuad(q.rect, q.uv, q.color, Color(0.0f), vec4(q.rect.z * 0.5f, q.rect.w * 0.5f, std::max(0.0f, q.cornerRadius), 0.0f),
           vec4(mode, std::clamp(q.fillAmount, 0.0f, 1.0f), 0.0f, q.texture.valid() ? 1.0f : 0.0f), q.texture.value);
}

float UiPass::layout(std::string_view text, const UiText& t) {
  placed_.clear();
  lineWidths_.clear();
  parseRichText(text, t.color, runs_);
  const float px = t.pixelSize;
  float pen = 0.0f;
  int line = 0;
  std::size_t lineStart = 0, breakAt = kNoBreak;

  const auto wrapIfNeeded = [&](float advance, bool isSpace) {
    if (t.maxWidth <= 0.0f || pen + advance <= t.maxWidth || placed_.size() <= lineStart) return false;
    std::size_t from = placed_.size();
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

  for (const TextRun& run : runs_) {
    if (run.kind == TextRun::Kind::Sprite) {
      const float adv = px * 1.15f;
      wrapIfNeeded(adv, false);
      placed_.push_back({pen, line, nullptr, run.sprite, run.color, 1.0f});
      pen += adv;
      breakAt = placed_.size();
      continue;
    }
    const std::string_view s = text.substr(run.offset, run.length);
    for (std::size_t i = 0; i < s.size();) {
      const char32_t cp = decodeUtf8(s, i);
      if (cp == U'\n') {
        ++line;
        pen = 0.0f;
        lineStart = placed_.size();
        breakAt = kNoBreak;
        continue;
      }
      if (cp == U'\r') continue;
      const GlyphAtlas::Glyph* g = atlas_.glyph(cp, px);
      const float scale = g ? px / g->bucketSize : 1.0f;
      const float adv = g ? g->advance * scale : px * 0.5f;
      const bool space = cp == U' ' || cp == 0x3000;
      if (wrapIfNeeded(adv, space)) continue;
      placed_.push_back({pen, line, g, -1, run.color, scale});
      pen += adv;
      if (space || breaksAfter(cp)) breakAt = placed_.size();
    }
  }
  lineWidths_.assign(static_cast<std::size_t>(line) + 1, 0.0f);
  for (std::size_t k = 0; k < placed_.size(); ++k) {
    const Placed& p = placed_[k];
    const bool blank = p.sprite < 0 && (!p.glyph || p.glyph->size.x <= 0.0f);
    const float adv = p.sprite >= 0 ? px * 1.15f : (p.glyph ? p.glyph->advance * p.scale : 0.0f);
    if (!blank) lineWidths_[static_cast<std::size_t>(p.line)] = std::max(lineWidths_[static_cast<std::size_t>(p.line)], p.x + adv);
  }
  float widest = 0.0f;
  for (float w : lineWidths_) widest = std::max(widest, w);
  return widest;
}

vec2 UiPass::measure(std::string_view text, float pixelSize) {
  if (!fontTried_) {
    fontTried_ = true;
    atlas_.init();
  }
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
  const float top = t.valign == TextVAlign::Top ? t.position.y
                    : t.valign == TextVAlign::Middle ? t.position.y + total * 0.5f
                                                     : t.position.y + total;

  const auto emit = [&](vec2 shift, bool shadow) {
    for (const Placed& p : placed_) {
      const float lw = lineWidths_[static_cast<std::size_t>(p.line)];
      const float x0 = t.position.x - (t.align == TextAlign::Center ? lw * 0.5f : t.align == TextAlign::Right ? lw : 0.0f);
      const float baseline = top - asc - static_cast<float>(p.line) * lh;
      const vec2 pen = vec2(x0 + p.x, baseline) + shift;
      if (p.sprite >= 0) {
        if (static_cast<std::size_t>(p.sprite) >= sprites_.size() || !sprites_[p.sprite].texture.valid()) continue;
        const Sprite& sp = sprites_[static_cast<std::size_t>(p.sprite)];
        const float size = px * 1.05f;
        const Color c = shadow ? t.shadowColor : Color(1.0f, 1.0f, 1.0f, p.color.a);
        pushQuad(vec4(pen.x + px * 0.05f, pen.y - desc * 0.6f, size, size), sp.uv, c, Color(0.0f),
                 vec4(size * 0.5f, size * 0.5f, 0.0f, 0.0f), vec4(0.0f, 1.0f, 0.0f, 1.0f), sp.texture.value);
        continue;
      }
      const GlyphAtlas::Glyph* g = p.glyph;
      if (!g || g->size.x <= 0.0f) continue;
      const float s = p.scale;
      const vec4 rect(pen.x + g->offset.x * s, pen.y + (g->offset.y - g->size.y) * s, g->size.x * s, g->size.y * s);
      const float outlineTexels = std::min(t.outline / s, static_cast<float>(GlyphAtlas::kPadding - 1));
      const float outlineUv = t.outline > 0.0f ? outlineTexels / static_cast<float>(atlas_.size()) : 0.0f;
      Color c = shadow ? Color(vec3(t.shadowColor), t.shadowColor.a * p.color.a) : p.color;
      Color c2 = shadow ? c : Color(vec3(t.outlineColor), t.outlineColor.a * p.color.a);
      pushQuad(rect, g->uv, c, c2, vec4(0.0f, 0.0f, 0.0f, 1.0f), vec4(0.0f, 0.0f, outlineUv, 0.0f), 0);
    }
  };
  if (t.shadowOffset != vec2(0.0f) && t.shadowColor.a > 0.0f) emit(t.shadowOffset, true);
  emit(vec2(0.0f), false);
}

void UiPass::draw(const DrawList& list, int width, int height, const std::vector<GLuint>& textures, RenderStats& stats) {
  if (!program_ || list.ui.empty()) return;
  if (!fontTried_ && !list.texts.empty()) {
    fontTried_ = true;
    atlas_.init();
  }
  vertices_.clear();
  ranges_.clear();
  for (const UiCommand& cmd : list.ui) {
    if (cmd.kind == UiCommand::Kind::Quad) {
      if (cmd.index < list.quads.size()) addQuad(list.quads[cmd.index]);
    } else if (cmd.index < list.texts.size()) {
      addText(list, list.texts[cmd.index]);
    }
  }
  if (vertices_.empty()) return;
  atlas_.upload();

  const std::size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  if (quads > iboQuads_) {
    std::size_t n = std::max<std::size_t>(1024, iboQuads_);
    while (n < quads) n *= 2;
    indices_.resize(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
      const auto b = static_cast<std::uint32_t>(q * 4);
      const std::uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(idx, idx + 6, indices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    iboQuads_ = n;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vboBytes_) {
    vboBytes_ = std::max(bytes, vboBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_.texture());
  for (const Range& r : ranges_) {
    glActiveTexture(GL_TEXTURE1);
    const GLuint tex = r.texture && r.texture <= textures.size() ? textures[r.texture - 1u] : atlas_.texture();
    glBindTexture(GL_TEXTURE_2D, tex);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(r.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  stats.uiQuads += static_cast<std::uint32_t>(quads);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace engine::gl
