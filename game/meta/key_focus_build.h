#pragma once
// The keyboard focus ring of a scene: a screen canvas above every screen, popup,
// dialog and advert card, holding a rounded gold frame with a dark edge and a faint
// sheen over the focused button. It takes no pointer: clicks pass through it.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom {

class KeyFocus;

inline constexpr int kKeyFocusSortingOrder = 1000;

KeyFocus& BuildKeyFocus(engine::World& w, engine::GameObject* parent);

}  // namespace petloom
