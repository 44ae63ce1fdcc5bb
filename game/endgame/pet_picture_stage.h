#pragma once
// A picture of one pet for the land's screens: the pet's figure (or its egg) on a
// small stage far below the land, drawn by a camera of its own into a render target.
// Every stage gets a spot of its own down there, so two pictures drawn in the same
// frame never see each other's figure. Draw puts the pet on the stage and draws it
// for the next frames only; the stage then goes quiet and the target keeps the
// picture. Without a renderer (headless) there is no target and callers show their
// stand-in.
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace petloom {

class PetSO;

class PetPictureStage : public engine::Component {
 public:
  static constexpr int kSide = 256;
  static constexpr int kDrawFrames = 2;
  static constexpr int kEgg = -1;  // the form that shows the pet's egg

  // Builds the stage (hidden) under this object.
  void Build();
  // The target that will show `pet` in battle form `form` (kEgg: its egg) from the next
  // frame; none without a renderer.
  engine::RenderTargetId Draw(const PetSO& pet, int form);
  engine::RenderTargetId Target() const { return target_; }
  bool Drawing() const { return framesLeft_ > 0; }

  void update() override;
  void onDestroy() override;

 private:
  engine::Ref<engine::GameObject> stage_, holder_, figure_;
  engine::Ref<engine::Camera> camera_;
  engine::RenderTargetId target_;
  int framesLeft_ = 0;
};

}  // namespace petloom
