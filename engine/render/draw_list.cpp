/*
 * Collects one frame's drawing in flat arrays that refer to each other by index. Quads and texts
 * live in separate arrays, while ui records their shared draw order and the clip open when each
 * was added.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

DrawList::DrawList() { reserve(1024, 256, 4096); }

void DrawList::reserve(std::size_t itemCount, std::size_t uiCommands, std::size_t textBytes) {
  items.reserve(itemCount);
  shadows.reserve(itemCount / 2);
  quads.reserve(uiCommands);
  texts.reserve(uiCommands);
  ui.reserve(uiCommands * 2);
  textChars.reserve(textBytes);
  clips.reserve(64);
  clipStack.reserve(16);
  targetViews.reserve(8);
}

void DrawList::clear() {
  items.clear();
  shadows.clear();
  quads.clear();
  texts.clear();
  ui.clear();
  textChars.clear();
  clips.clear();
  clipStack.clear();
  targetViews.clear();
}

bool DrawList::pushClip(UiClip r) {
  if (clips.size() >= kMaxClips) return false;
  if (!clipStack.empty()) {
    // Stack entries are index + 1, since 0 means unclipped. Intersecting with the innermost clip
    // is enough, as it was already cut by its parents. Clip (50,50,100,100) inside (0,0,100,100)
    // becomes (50,50,50,50); disjoint rects get zero size, not a negative one.
    const UiClip& o = clips[clipStack.back() - 1u];
    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    const float x1 = std::min(r.x + r.z, o.x + o.z), y1 = std::min(r.y + r.w, o.y + o.w);
    r = UiClip(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  clips.push_back(r);
  clipStack.push_back(static_cast<std::uint16_t>(clips.size()));
  return true;
}

void DrawList::popClip() {
  if (!clipStack.empty()) clipStack.pop_back();
}

void DrawList::addQuad(const UiQuad& q) {
  // The index is taken before the push, so it names the slot the quad is about to fill.
  ui.push_back({UiCommand::Kind::Quad, currentClip(), static_cast<std::uint32_t>(quads.size())});
  quads.push_back(q);
}

UiText& DrawList::addText(std::string_view s, vec2 position, float pixelSize, Color color, TextAlign align) {
  UiText t;
  t.textOffset = static_cast<std::uint32_t>(textChars.size());
  t.textLength = static_cast<std::uint32_t>(s.size());
  t.position = position;
  t.pixelSize = pixelSize;
  t.color = color;
  t.align = align;
  textChars.append(s);
  ui.push_back({UiCommand::Kind::Text, currentClip(), static_cast<std::uint32_t>(texts.size())});
  texts.push_back(t);
  // The reference is good only until texts next grows or is cleared, so set styling before adding
  // more text.
  return texts.back();
}

}  // namespace engine
