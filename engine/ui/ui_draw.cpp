#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {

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
      const vec2 centre = px.center() + turned(vec2(0.0f, -0.5f * cut), angle);
      q.rect.w -= cut;
      q.rect.x = centre.x - 0.5f * q.rect.z;
      q.rect.y = centre.y - 0.5f * q.rect.w;
      q.uv.w = q.uv.y + (q.uv.w - q.uv.y) * amount;
      break;
    }
  }
  if (q.fill != UiFill::None && q.fillAmount <= 0.0f) return;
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
  if (angle != 0.0f) pos = px.center() + turned(pos - px.center(), angle);
  UiText& r = list.addText(t.text, pos, t.fontSize * pxPerUnit, c, t.align);
  r.rotation = angle;
  r.valign = t.valign;
  r.maxWidth = t.wrap ? px.size.x : 0.0f;
  r.outline = t.outline * pxPerUnit;
  r.outlineColor = t.outlineColor;
  r.outlineColor.a *= alpha;
  r.shadowOffset = t.shadowOffset * pxPerUnit;
  r.shadowColor = t.shadowColor;
  r.shadowColor.a *= alpha;
}

void drawNode(DrawList& list, const Canvas& canvas, const GameObject& obj, const UiFrame& f) {
  if (f.alpha <= 0.0f) return;
  bool haveRect = false;
  UiRect px;
  float angle = 0.0f;
  float pxPerUnit = f.scale.y;
  bool clipped = false;
  if (const auto* mask = obj.getComponent<RectMask>(); mask && mask->enabled()) {
    UiRect bounds;
    if (!ui_layout::screenRect(canvas, f, bounds)) return;
    clipped = list.pushClip(UiClip(bounds.min, bounds.size));
  }
  for (auto& comp : obj.components()) {
    const Component* c = comp.get();
    if (c->destroyed() || !c->enabled()) continue;
    const auto* img = dynamic_cast<const Image*>(c);
    const auto* txt = img ? nullptr : dynamic_cast<const Text*>(c);
    if (!img && !txt) continue;
    if (!haveRect) {
      if (!ui_layout::screenQuad(canvas, f, px, angle)) {
        if (clipped) list.popClip();
        return;
      }
      if (canvas.mode == Canvas::Mode::World && f.rect.size.y > 0.0f) pxPerUnit = px.size.y / f.rect.size.y;
      haveRect = true;
    }
    if (img) drawImage(list, *img, px, angle, pxPerUnit, f.alpha);
    else drawText(list, *txt, px, angle, pxPerUnit, f.alpha);
  }
  for (const GameObject* ch : obj.children()) {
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
