/*
 * Turns the bar's animation events into the damage bonus of the coming attack. Each tick moves the
 * highlight and writes gameplay.damageBonus, so pausing the animator freezes the value the press
 * will use. The animator's speed doubles as the play state: 1 while running, 0 while paused.
 */
#include "game/battle/pokemon_tick_frame.h"

#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "game/battle/battle_rules.h"
#include "game/battle/pokemon_gameplay.h"

namespace petloom {

namespace {
const engine::Color kLit{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kDim{1.0f, 1.0f, 1.0f, 0.35f};
// Element spacing on the bar, canvas units.
constexpr float kElementStep = 150.0f;
}  // namespace

void PokemonTickFrame::Init(const Parts& parts) {
  parts_.emplace(parts);
  // Hooked at load: the bar first wakes in the middle of a fight.
  awake();
}

void PokemonTickFrame::awake() {
  // Init calls this directly and the engine may call it too; a non-zero handler_ prevents a second
  // hook, which would handle every tick twice.
  if (!parts_ || handler_) return;
  parts_->animator.speed = 0.0f;
  handler_ = parts_->animator.onEvent([this](std::string_view fn, int arg) {
    if (fn == "OnTick_Event") OnTick_Event(arg);
  });
}

bool PokemonTickFrame::Playing() const { return parts_ && parts_->animator.speed > 0.0f; }

void PokemonTickFrame::Light(int idx, bool on, bool animate) {
  // Before the first tick curElement_ is -1; it drops out here, so callers can pass it unchecked.
  if (!parts_ || idx < 0 || idx >= kElements) return;
  engine::Image* img = parts_->elements[static_cast<std::size_t>(idx)];
  if (!img) return;
  img->color.a = on ? kLit.a : kDim.a;
  engine::GameObject& o = img->gameObject();
  // A scale tween still running would overwrite the size set below.
  engine::tw::killTarget(&o);
  if (animate)
    engine::tw::scale(o, on ? 1.2f : 1.0f, 0.15f);
  else
    o.transform().setLocalScale(engine::vec3(1.0f));
}

void PokemonTickFrame::OnTick_Event(int idx) {
  if (!parts_) return;
  // When the same element ticks twice in a row it is not dimmed first.
  if (curElement_ != idx) Light(curElement_, false, true);
  Light(idx, true, true);
  curElement_ = idx;
  parts_->gameplay.damageBonus = TimingBonus(idx);
}

void PokemonTickFrame::OnPlayAndShow() {
  if (!parts_) return;
  // Returns the element that the last pause left at 1.8 to normal size, with no tween.
  Light(curElement_, false, false);
  parts_->animator.speed = 1.0f;
  parts_->btns.setActive(true);
}

void PokemonTickFrame::OnPauseAndHide() {
  if (!parts_) return;
  if (curElement_ >= 0 && curElement_ < kElements)
    if (engine::Image* img = parts_->elements[static_cast<std::size_t>(curElement_)]) {
      engine::tw::killTarget(&img->gameObject());
      engine::tw::scale(img->gameObject(), 1.8f, 0.2f).ease(engine::Ease::OutBounce);
    }
  parts_->animator.speed = 0.0f;
  parts_->btns.setActive(false);
}

void PokemonTickFrame::lateUpdate() {
  // Element 0 puts the marker at (0 - 2) * 150 = -300, element 2 at 0 and element 4 at 300. Before
  // the first tick it stays where it was built.
  if (!parts_ || curElement_ < 0) return;
  // The marker sits over the lit element, so what the player sees is what the press takes.
  parts_->marker.anchoredPosition.x = (static_cast<float>(curElement_) - (kElements - 1) * 0.5f) * kElementStep;
}

}  // namespace petloom
