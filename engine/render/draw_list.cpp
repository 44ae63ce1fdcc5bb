#include "engine/render/draw_list.h"

namespace engine {

DrawList::DrawList() { reserve(1024, 256, 4096); }

void DrawList::reserve(std::size_t itemCount, std::size_t uiCommands, std::size_t textBytes) {
  items.reserve(itemCount);
  shadows.reserve(itemCount / 2);
  quads.reserve(uiCommands);
  texts.reserve(uiCommands);
  ui.reserve(uiCommands * 2);
  textChars.reserve(textBytes);
}

void DrawList::clear() {
  items.clear();
  shadows.clear();
  quads.clear();
  texts.clear();
  ui.clear();
  textChars.clear();
}

void DrawList::addQuad(const UiQuad& q) {
  ui.push_back({UiCommand::Kind::Quad, static_cast<std::uint32_t>(quads.size())});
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
  ui.push_back({UiCommand::Kind::Text, static_cast<std::uint32_t>(texts.size())});
  texts.push_back(t);
  return texts.back();
}

}  // namespace engine
