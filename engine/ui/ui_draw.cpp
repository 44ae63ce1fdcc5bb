/*
 * Walks each active canvas's object tree and turns images, labels and the focused field's caret
 * into draw list entries. A UiFrame carries layout, scale and opacity down from parent to child,
 * and drawNode converts it to a screen rect and angle for the drawing helpers. Parents are emitted
 * before their children, and mask clips are pushed and popped around the subtree they cover.
 */
#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/rich_text.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

// Rotates counter-clockwise by an angle in radians, with y pointing up.
vec2 turned(vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

void drawImage(DrawList& list, const Image& img, const UiRect& px, float angle, float pxPerUnit, float alpha) {
  UiQuad q;
  q.color = img.color;
  q.color.a *= alpha;
  if (q.color.a <= 0.0f) return;
  q.rect = vec4(px.min, px.size);
  q.rotation = angle;
  q.cornerRadius = img.cornerRadius * pxPerUnit;
  q.texture = img.texture;
  // A valid render target replaces the image's own texture; with no current render world the
  // texture id is left at its default.
  if (img.renderTarget.valid()) {
    const RenderWorld* rw = RenderWorld::current();
    q.texture = rw ? rw->renderTargetTexture(img.renderTarget) : TextureId{};
  }
  q.uv = img.uv;
  const float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
  switch (img.fill) {
    case FillMethod::None: break;
    case FillMethod::Horizontal:
      q.fill = UiFill::Horizontal;
      q.fillAmount = amount;
      break;
    case FillMethod::Radial:
      q.fill = UiFill::Radial;
      q.fillAmount = amount;
      break;
    case FillMethod::Vertical: {
      // Bottom part of the rect (and of the texture); the centre moves down the rect's own axis.
      const float cut = q.rect.w * (1.0f - amount);
      // Keeps the bottom edge in place. At height 100 and amount 0.25 the cut is 75, so the centre
      // drops 37.5 and the remaining 25 still start at the old bottom.
      const vec2 centre = px.center() + turned(vec2(0.0f, -0.5f * cut), angle);
      q.rect.w -= cut;
      q.rect.x = centre.x - 0.5f * q.rect.z;
      q.rect.y = centre.y - 0.5f * q.rect.w;
      // The texture range shrinks by the same share, so the picture is cropped instead of
      // squashed.
      q.uv.w = q.uv.y + (q.uv.w - q.uv.y) * amount;
      break;
    }
  }
  if (q.fill != UiFill::None && q.fillAmount <= 0.0f) return;
  // Also catches a vertical fill of zero, which leaves q.fill at None but has no height left.
  if (q.rect.z <= 0.0f || q.rect.w <= 0.0f) return;
  list.addQuad(q);
}

void drawText(DrawList& list, const Text& t, const UiRect& px, float angle, float pxPerUnit, float alpha) {
  if (t.text.empty()) return;
  Color c = t.color;
  c.a *= alpha;
  if (c.a <= 0.0f) return;
  vec2 pos;
  switch (t.align) {
    case TextAlign::Left: pos.x = px.min.x; break;
    case TextAlign::Center: pos.x = px.center().x; break;
    case TextAlign::Right: pos.x = px.max().x; break;
  }
  switch (t.valign) {
    case TextVAlign::Top: pos.y = px.max().y; break;
    case TextVAlign::Middle: pos.y = px.center().y; break;
    case TextVAlign::Bottom: pos.y = px.min.y; break;
  }
  // The alignment point was taken on the unrotated rect, so it has to turn about the centre along
  // with the node.
  if (angle != 0.0f) pos = px.center() + turned(pos - px.center(), angle);
  UiText& r = list.addText(t.text, pos, t.fontSize * pxPerUnit, c, t.align);
  r.rotation = angle;
  r.valign = t.valign;
  r.maxWidth = t.wrap ? px.size.x : 0.0f;
  r.outline = t.outline * pxPerUnit;
  r.outlineColor = t.outlineColor;
  // Outline and shadow carry their own colours, so each needs the inherited opacity to fade with
  // the label.
  r.outlineColor.a *= alpha;
  r.shadowOffset = t.shadowOffset * pxPerUnit;
  r.shadowColor = t.shadowColor;
  r.shadowColor.a *= alpha;
}

// Width of a label in pixels as the renderer lays it out (tags left out). With no
// renderer at all it is estimated as the null renderer measures: half the pixel size
// per character and a full one per inline icon, on the longest line.
float measuredWidth(std::string_view text, float pixelSize) {
  if (const RenderWorld* rw = RenderWorld::current(); rw && rw->renderer())
    return rw->renderer()->measureText(text, pixelSize).x;
  // Kept between calls so that its storage is reused.
  static std::vector<TextRun> runs;  // the interface is drawn on one thread
  if (runs.capacity() == 0) runs.reserve(32);
  parseRichText(text, Color(1.0f), runs);
  float longest = 0.0f, line = 0.0f;
  for (const TextRun& r : runs) {
    if (r.kind == TextRun::Kind::Sprite) {
      line += pixelSize;
    } else {
      const std::string_view piece = text.substr(r.offset, r.length);
      for (std::size_t i = 0; i < piece.size();) {
        // Decoding advances i by a whole character. At size 20, "ab", a newline and "cde" measure
        // 20 and 30, giving 30. The line width carries over between runs, so a colour change does
        // not start a new line.
        if (decodeUtf8(piece, i) == U'\n') line = 0.0f;
        else line += 0.5f * pixelSize;
        longest = std::max(longest, line);
      }
    }
    longest = std::max(longest, line);
  }
  return longest;
}

// The focused field's caret: a thin bar in the text colour just after the last
// character of its label (after the widest line of a wrapped or multi-line label).
void drawCaret(DrawList& list, const Text& t, const UiRect& px, float angle, float pxPerUnit, float alpha) {
  const UI* ui = UI::current();
  const InputField* field = ui ? ui->events().focused() : nullptr;
  // Called for every label drawn, so all but the focused field's own display leave here.
  if (!field || field->display.get() != &t || !field->caretVisible()) return;
  const float size = t.fontSize * pxPerUnit;
  if (size <= 0.0f) return;
  const float width = t.text.empty() ? 0.0f : measuredWidth(t.text, size);
  // The 2 px minimum keeps the bar visible on small text; at size 100 it is 7 px wide with a 6 px
  // gap.
  const float bar = std::max(2.0f, 0.07f * size), gap = 0.06f * size;
  vec2 centre;
  switch (t.align) {
    case TextAlign::Left: centre.x = px.min.x + width + gap; break;
    // Centred text reaches only half its width to the right of the middle.
    case TextAlign::Center: centre.x = px.center().x + 0.5f * width + gap; break;
    // Right-aligned text ends at the edge whatever its width.
    case TextAlign::Right: centre.x = px.max().x + gap; break;
  }
  switch (t.valign) {
    case TextVAlign::Top: centre.y = px.max().y - 0.5f * size; break;
    case TextVAlign::Middle: centre.y = px.center().y; break;
    case TextVAlign::Bottom: centre.y = px.min.y + 0.5f * size; break;
  }
  if (angle != 0.0f) centre = px.center() + turned(centre - px.center(), angle);
  UiQuad q;
  q.color = t.color;
  q.color.a *= alpha;
  if (q.color.a <= 0.0f) return;
  q.rect = vec4(centre.x - 0.5f * bar, centre.y - 0.5f * size, bar, size);
  q.rotation = angle;
  list.addQuad(q);
}

void drawNode(DrawList& list, const Canvas& canvas, const GameObject& obj, const UiFrame& f) {
  // Skips the whole subtree, not just this node.
  if (f.alpha <= 0.0f) return;
  bool haveRect = false;
  UiRect px;
  float angle = 0.0f;
  float pxPerUnit = f.scale.y;
  bool clipped = false;
  if (const auto* mask = obj.getComponent<RectMask>(); mask && mask->enabled()) {
    UiRect bounds;
    if (!ui_layout::screenRect(canvas, f, bounds)) return;
    // Remembers whether a clip was really pushed, so that each exit below pops exactly what was
    // added.
    clipped = list.pushClip(UiClip(bounds.min, bounds.size));
  }
  for (auto& comp : obj.components()) {
    const Component* c = comp.get();
    if (c->destroyed() || !c->enabled()) continue;
    const auto* img = dynamic_cast<const Image*>(c);
    const auto* txt = img ? nullptr : dynamic_cast<const Text*>(c);
    if (!img && !txt) continue;
    // The screen quad is worked out once, at the first image or label, and shared by the rest; a
    // node with neither skips the work and still visits its children.
    if (!haveRect) {
      if (!ui_layout::screenQuad(canvas, f, px, angle)) {
        if (clipped) list.popClip();
        return;
      }
      // On a world canvas the pixel scale comes from the projected height, so fonts, corners and
      // outlines follow the panel's size on screen.
      if (canvas.mode == Canvas::Mode::World && f.rect.size.y > 0.0f) pxPerUnit = px.size.y / f.rect.size.y;
      haveRect = true;
    }
    if (img) drawImage(list, *img, px, angle, pxPerUnit, f.alpha);
    else {
      drawText(list, *txt, px, angle, pxPerUnit, f.alpha);
      drawCaret(list, *txt, px, angle, pxPerUnit, f.alpha);
    }
  }
  for (const GameObject* ch : obj.children()) {
    // A child with a canvas of its own is left out of this walk, because drawInterface starts
    // separately from each canvas in the draw order.
    if (!ch->activeInHierarchy() || ui_layout::canvasOn(*ch)) continue;
    drawNode(list, canvas, *ch, ui_layout::child(f, *ch));
  }
  if (clipped) list.popClip();
}

}  // namespace

void drawInterface(DrawList& list) {
  for (const Canvas* c : Canvas::drawOrder()) {
    if (!c->isActiveAndEnabled()) continue;
    drawNode(list, *c, c->gameObject(), ui_layout::root(*c));
  }
}

}  // namespace engine
