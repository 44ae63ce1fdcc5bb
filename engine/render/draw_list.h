#pragma once
// Everything one frame draws: 3D items, shadow blobs, camera, light, sky and the
// 2D interface list. The caller clears and refills it each frame; clear() keeps
// the capacity, so after warm-up filling it allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct DrawItem {
  MeshId mesh;
  mat4 world{1.0f};
  Material material;
  bool castShadow = false;  // adds a soft blob on the ground under the item
  std::uint8_t layer = 0;   // object layer: cameras draw the layers of their culling mask
};

// A soft dark disc lying on the ground plane.
struct ShadowBlob {
  vec3 center{0.0f};  // y is ignored: blobs lie on DrawList::groundY
  float radius = 0.5f;
  float strength = 0.45f;  // 0..1 darkness at the centre
  std::uint8_t layer = 0;
};

struct CameraParams {
  mat4 view{1.0f};
  mat4 proj{1.0f};
  vec3 position{0.0f};
  std::uint32_t cullingMask = ~0u;  // bit i set = items on layer i are drawn
};

// Identifies an off-screen colour target a camera draws into (0 = none).
struct RenderTargetId {
  std::uint16_t value = 0;
  constexpr bool valid() const { return value != 0; }
  friend constexpr bool operator==(RenderTargetId a, RenderTargetId b) { return a.value == b.value; }
};

// A camera drawing the frame's items into a render target before the main view.
// The target is the renderer's texture of that id; UI quads sample it like any texture.
struct TargetView {
  TextureId target;
  CameraParams camera;
  Color clear{0.0f};  // the target starts each frame as this colour (transparent by default)
  // The renderer measures this view's own drawing (it waits for the GPU before and
  // after it, so only for one-off views) and logs it once per frame it is drawn.
  bool timed = false;
};

// A scissor rectangle in screen pixels (x, y, width, height; origin bottom-left).
using UiClip = vec4;

struct LightParams {
  vec3 direction{-0.35f, -1.0f, -0.45f};  // towards which the light travels
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  Color ambient{0.46f, 0.5f, 0.62f, 1.0f};
};

struct SkyParams {
  Color top{0.36f, 0.66f, 0.98f, 1.0f};
  Color bottom{0.82f, 0.93f, 1.0f, 1.0f};
  // Distance fog towards the bottom sky colour; fogFar <= fogNear turns it off.
  float fogNear = 30.0f;
  float fogFar = 90.0f;
};

enum class UiFill : std::uint8_t { None, Horizontal, Radial };
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Middle, Bottom };

// A rounded rectangle; rect is x, y, width, height in pixels with the origin at
// the bottom-left of the screen. With a texture the colour tints the sprite.
//
// rotation turns the quad counter-clockwise (radians) about the centre of rect.
struct UiQuad {
  vec4 rect{0.0f};
  float rotation = 0.0f;
  Color color{1.0f};
  float cornerRadius = 0.0f;
  UiFill fill = UiFill::None;
  float fillAmount = 1.0f;  // horizontal fills from the left; radial clockwise from the top
  TextureId texture;
  vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 within the texture
};

// A run of text with inline <color=...> and <sprite=N> tags. position is the
// anchor point in pixels (bottom-left origin); align says where the anchor sits.
// rotation (radians, counter-clockwise) turns the laid-out text about position.
struct UiText {
  float rotation = 0.0f;
  std::uint32_t textOffset = 0;  // into DrawList::textChars
  std::uint32_t textLength = 0;
  vec2 position{0.0f};
  float pixelSize = 32.0f;
  Color color{1.0f};
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Middle;
  float maxWidth = 0.0f;  // wraps lines longer than this (0 = no wrapping)
  float outline = 0.0f;   // outline thickness in pixels
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  vec2 shadowOffset{0.0f};  // drop shadow offset in pixels; zero = none
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
};

struct UiCommand {
  enum class Kind : std::uint8_t { Quad, Text } kind;
  std::uint16_t clip = 0;  // 0 = unclipped; otherwise DrawList::clips[clip - 1]
  std::uint32_t index;     // into quads or texts
};

class DrawList {
 public:
  DrawList();

  void reserve(std::size_t items, std::size_t uiCommands, std::size_t textBytes);
  void clear();  // keeps camera, light and sky; empties items, shadows, target views and the interface

  void add(MeshId mesh, const mat4& world, const Material& material, bool castShadow = false) {
    items.push_back({mesh, world, material, castShadow});
  }
  void addShadow(vec3 center, float radius, float strength = 0.45f) { shadows.push_back({center, radius, strength}); }
  void addQuad(const UiQuad& q);
  // Later quads and texts are clipped to the rect (screen pixels) until popClip(); nested
  // clips intersect. Returns false (and clips nothing more) past kMaxClips in one frame.
  bool pushClip(UiClip rect);
  void popClip();
  std::uint16_t currentClip() const { return clipStack.empty() ? 0 : clipStack.back(); }
  // The clip rect of a command; false when it is unclipped.
  bool clipOf(const UiCommand& c, UiClip& out) const {
    if (c.clip == 0 || c.clip > clips.size()) return false;
    out = clips[c.clip - 1u];
    return true;
  }
  static constexpr std::size_t kMaxClips = 0xfffe;
  // Copies the text; returns the record so the caller can set styling fields.
  UiText& addText(std::string_view text, vec2 position, float pixelSize, Color color,
                  TextAlign align = TextAlign::Left);

  std::string_view text(const UiText& t) const { return std::string_view(textChars).substr(t.textOffset, t.textLength); }

  std::vector<DrawItem> items;
  std::vector<ShadowBlob> shadows;
  std::vector<UiQuad> quads;
  std::vector<UiText> texts;
  std::vector<UiCommand> ui;  // draw order of the interface
  std::string textChars;
  std::vector<UiClip> clips;           // distinct clip rects of this frame
  std::vector<std::uint16_t> clipStack;  // open clips (indices + 1), innermost last
  std::vector<TargetView> targetViews;  // drawn before the main view, in order

  CameraParams camera;
  LightParams light;
  SkyParams sky;
  float groundY = 0.0f;  // height of the plane shadow blobs lie on
};

}  // namespace engine
