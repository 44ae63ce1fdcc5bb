#pragma once
// Draws a DrawList's interface commands: rounded rectangles and text, in order,
// batched into as few draw calls as sprite texture changes allow.
#include <cstdint>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/backend/glyph_atlas.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"

namespace engine::gl {

class UiPass {
 public:
  bool init();  // false when the program does not build
  void shutdown();

  // textures[id - 1] is the GL name of TextureId id.
  void draw(const DrawList& list, int width, int height, const std::vector<GLuint>& textures, RenderStats& stats);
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
    std::uint16_t texture;
  };
  struct Placed {
    float x;      // pen position within the line
    int line;
    const GlyphAtlas::Glyph* glyph;  // nullptr for sprites and blanks
    int sprite;   // -1 for glyphs
    Color color;
    float scale;
  };
  struct Sprite {
    TextureId texture;
    vec4 uv;
  };

  void addQuad(const UiQuad& q);
  void addText(const DrawList& list, const UiText& t);
  float layout(std::string_view text, const UiText& t);  // fills placed_ and lineWidths_; returns widest
  void pushQuad(vec4 rect, vec4 uv, Color c, Color c2, vec4 shape, vec4 fill, std::uint16_t texture);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint uScreen_ = -1;
  std::size_t vboBytes_ = 0, iboQuads_ = 0;
  GlyphAtlas atlas_;
  bool fontTried_ = false;
  std::vector<Vertex> vertices_;
  std::vector<Range> ranges_;
  std::vector<TextRun> runs_;
  std::vector<Placed> placed_;
  std::vector<float> lineWidths_;
  std::vector<Sprite> sprites_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine::gl
