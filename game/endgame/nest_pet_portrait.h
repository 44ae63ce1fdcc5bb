#pragma once
// The picture of one nest pet for the land's popups: the pet's figure in a form (or its
// egg) on a small stage far below the land, drawn by a camera of its own into a
// 256 x 256 render target. The camera draws for two frames after each Show and is then
// switched off with the stage, so an open popup costs nothing per frame. Without a
// renderer (headless) the image falls back to a disc in the pet's body colour with its
// initial. The target is released with the component.
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PetSO;

class NestPetPortrait : public engine::Component {
 public:
  static constexpr int kSide = 256;
  static constexpr int kStageLayer = 9;
  static constexpr int kDrawFrames = 2;
  static constexpr int kEgg = -1;  // the form that shows the pet's egg

  // Builds the stage (once); `image` and `letter` show the picture.
  void Build(engine::Image& image, engine::Text& letter);
  // Shows `pet` in battle form `form` (kEgg: its egg). A missing pet shows a grey "?".
  void Show(const PetSO* pet, int form);
  const PetSO* ShownPet() const { return pet_; }
  int ShownForm() const { return form_; }

  void update() override;
  void onDestroy() override;

 private:
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::Text> letter_;
  engine::Ref<engine::GameObject> stage_, spot_, figure_;
  engine::Ref<engine::Camera> camera_;
  engine::RenderTargetId target_;
  const PetSO* pet_ = nullptr;
  int form_ = 0;
  int framesLeft_ = 0;
};

}  // namespace petloom
