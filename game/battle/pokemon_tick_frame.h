#pragma once
// The timing bar of the attack panel: a highlight runs over its five elements and
// back (its animation calls OnTick_Event as it passes each); the element lit at the
// press decides the attack: the middle one a ranged attack at 2x, its neighbours a
// plain attack at 1.5x, the outer ones a plain attack at 1x.
#include <array>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class RectNode;
}  // namespace engine

namespace petloom {

class PokemonGameplay;

class PokemonTickFrame : public engine::Component {
 public:
  static constexpr int kElements = 5;
  struct Parts {
    PokemonGameplay& gameplay;
    engine::Animator& animator;  // the bar's animation
    engine::GameObject& btns;    // the attack buttons
    std::array<engine::Image*, kElements> elements;
    engine::RectNode& marker;    // the moving marker over the bar
  };
  void Init(const Parts& parts);

  void awake() override;
  void lateUpdate() override;
  void OnTick_Event(int idx);
  void OnPlayAndShow();
  void OnPauseAndHide();

  int CurElement() const { return curElement_; }
  bool Playing() const;

 private:
  void Light(int idx, bool on, bool animate);
  std::optional<Parts> parts_;
  int curElement_ = -1;
  int handler_ = 0;
};

}  // namespace petloom
