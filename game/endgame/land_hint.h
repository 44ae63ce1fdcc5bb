#pragma once
// One hint of the land's tutorial: a bobbing pointer with a caption. A world hint
// stands at the first of its targets that is shown (the areas it may point at, in
// order of preference), turned like `faceLike` (the land) so its caption faces the
// land's camera; with no target shown its pointer hides. A screen hint nudges its
// node toward what it points at. Per frame it only moves transforms.
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
class RectNode;
}  // namespace engine

namespace petloom {

class LandHint : public engine::Component {
 public:
  static constexpr float kBobHeight = 0.25f;  // metres (world) or x 100 canvas units (screen)
  static constexpr float kBobSpeed = 4.0f;    // radians per second

  struct Parts {
    std::vector<engine::GameObject*> targets;  // world hint: where it may stand
    engine::GameObject* faceLike = nullptr;
    engine::GameObject* pointer = nullptr;     // what bobs
    engine::vec3 pointerRest{0.0f};            // its local position at rest (world hint)
    engine::RectNode* screenNode = nullptr;    // screen hint: the node nudged along x
  };
  void Connect(Parts parts);

  // The target stood at, or none.
  engine::GameObject* Target() const;

  void onEnable() override;
  void update() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> targets_;
  engine::Ref<engine::GameObject> faceLike_, pointer_;
  engine::Ref<engine::RectNode> screenNode_;
  engine::vec3 pointerRest_{0.0f};
  engine::vec2 screenRest_{0.0f};
  float phase_ = 0.0f;
};

}  // namespace petloom
