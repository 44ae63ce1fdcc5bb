#pragma once
// The picture of one nest pet for the land's popups: the pet in a form (or its egg),
// drawn by a picture stage of its own (see pet_picture_stage.h) into the popup's image.
// The stage draws for two frames after each Show and then goes quiet, so an open popup
// costs nothing per frame. Without a renderer (headless) the image falls back to a
// disc in the pet's body colour with its initial.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/endgame/pet_picture_stage.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PetSO;

class NestPetPortrait : public engine::Component {
 public:
  static constexpr int kEgg = PetPictureStage::kEgg;  // the form that shows the pet's egg

  // Builds the stage (once); `image` and `letter` show the picture.
  void Build(engine::Image& image, engine::Text& letter);
  // Shows `pet` in battle form `form` (kEgg: its egg). A missing pet shows a grey "?".
  void Show(const PetSO* pet, int form);
  const PetSO* ShownPet() const { return pet_; }
  int ShownForm() const { return form_; }

  void onDestroy() override;

 private:
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::Text> letter_;
  // On an object of its own at the top of the scene: under the popup, the panel's
  // open animation would scale the stage with it.
  engine::Ref<PetPictureStage> stage_;
  const PetSO* pet_ = nullptr;
  int form_ = 0;
};

}  // namespace petloom
