#pragma once
// Draws a DrawList's interface commands: rounded rectangles and text, in order,
// batched into as few draw calls as texture changes allow. Text is split into
// script runs: simple scripts come glyph by glyph from the atlas, complex ones as
// shaped words from the shaped-text cache; each line is then put in visual order
// (right-to-left runs reversed) before it is positioned. Quads are drawn by one of
// five programs, one per kind (see gl_shaders.h), each quad's
// rect cut to the part its fill can show (ui_fill_bounds.h).
#include <cstdint>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/backend/glyph_atlas.h"
#include "engine/render/backend/shaped_text_cache.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"
#include "engine/render/script_runs.h"

namespace engine::gl {

class UiPass {
 public:
  bool init();  // false when the program does not build
  void shutdown();

  // textures[id - 1] is the GL name of TextureId id.
  // origin: where the frame's bottom-left corner sits in the window (masks clip in window pixels).
  void draw(const DrawList& list, int width, int height, ivec2 origin, const std::vector<GLuint>& textures,
            RenderStats& stats);
  void setSprite(int index, TextureId texture, vec4 uv);
  vec2 measure(std::string_view text, float pixelSize);

 private:
  struct Vertex {
    vec2 pos, uv;
    vec4 color, color2;
    vec2 local;
    vec4 shape, fill;
  };
  struct Range {
    std::uint32_t firstQuad, quadCount;
    std::uint16_t texture;  // sprite texture (unit 1)
    GLuint glyphs;          // glyph image texture (unit 0): the atlas or a shaped-text page
    std::uint16_t clip;     // scissor: 0 none, else DrawList::clips[clip - 1]
    std::uint8_t program;   // index into programs_
    vec4 box{0.0f};         // the screen box its quads cover (x0, y0, x1, y1)
    std::uint32_t layer = 0;
    bool sameState(const Range& o) const {
      return texture == o.texture && glyphs == o.glyphs && clip == o.clip && program == o.program;
    }
    bool stateBefore(const Range& o) const {
      if (program != o.program) return program < o.program;
      if (clip != o.clip) return clip < o.clip;
      if (texture != o.texture) return texture < o.texture;
      return glyphs < o.glyphs;
    }
  };
  struct Placed {
    float x;      // pen position within the line (logical while wrapping, visual after)
    float width;  // advance in pixels
    int line;
    GlyphAtlas::Glyph glyph;  // copied: the atlas may start over while a frame is laid out
    GLuint glyphs;            // 0: the atlas; otherwise the shaped-text page holding the image
    int sprite;               // -1 for glyphs
    Color color;
    float scale;
    std::uint8_t level;  // embedding level; odd reads right to left
    bool blank;          // nothing to draw (spaces, missing glyphs)
  };
  struct Sprite {
    TextureId texture;
    vec4 uv;
  };

  void addQuad(const UiQuad& q);
  void addText(const DrawList& list, const UiText& t);
  float layout(std::string_view text, const UiText& t);  // fills placed_ and lineWidths_; returns widest
  void orderLines(int lines, bool rtlParagraph);  // visual order within each line: sets x and lineWidths_
  // part: the piece of rect to draw (x0, y0, x1, y1 from its bottom-left corner), or all of it.
  void pushQuad(vec4 rect, vec4 uv, Color c, Color c2, vec4 shape, vec4 fill, std::uint16_t texture, GLuint glyphs = 0,
                const vec4* part = nullptr);
  void ensureFonts();
  // Rotation and clip of the command being turned into quads.
  void beginCommand(float angle, vec2 centre, std::uint16_t clip);
  // Puts the pieces (one command's quads of one state) in as few ranges as order allows
  // (see ui_piece_order.h). Fills sorted_ and ranges_.
  void mergePieces();

  // One program per kind of quad, in the order of kUiKindDefines.
  static constexpr int kPrograms = 5;
  static constexpr std::uint8_t kSolidProgram = 0, kSpriteProgram = 1, kRadialProgram = 2, kGlyphProgram = 3,
                                kOutlineProgram = 4;
  GLuint programs_[kPrograms] = {};
  GLint uScreen_[kPrograms] = {-1, -1, -1, -1, -1};
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t vboBytes_ = 0, iboQuads_ = 0;
  GlyphAtlas atlas_;
  ShapedTextCache shaped_;
  ScriptSplitter splitter_;
  bool fontTried_ = false;
  vec2 turn_{1.0f, 0.0f};  // cos, sin of the current command's rotation
  vec2 centre_{0.0f};
  bool turning_ = false;
  std::uint16_t clip_ = 0;
  bool newCommand_ = true;
  std::vector<Vertex> vertices_;
  std::vector<Vertex> sorted_;  // vertices_ in the order drawn
  std::vector<Range> pieces_;
  std::vector<std::uint32_t> pieceOrder_;
  std::vector<Range> ranges_;
  std::vector<TextRun> runs_;
  std::vector<Placed> placed_;
  std::vector<ScriptRun> scriptRuns_;
  std::vector<float> lineWidths_;
  std::vector<std::uint8_t> levels_;
  std::vector<std::uint32_t> order_;
  std::vector<Sprite> sprites_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine::gl
