#pragma once
// The picture of one nest pet for the land's popups: the pet in a form (or its egg),
// its cell of the game's icon atlas shown in the popup's image. Nothing is drawn per
// popup, so an open popup costs nothing per frame. Without the icon service (a scene
// built without the gameplay scene, headless tests) the image falls back to a disc in
// the pet's body colour with its initial.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PetSO;

class NestPetPortrait : public engine::Component {
 public:
  static constexpr int kEgg = -1;  // the form that shows the pet's egg

  // `image` and `letter` show the picture.
  void Build(engine::Image& image, engine::Text& letter);
  // Shows `pet` in battle form `form` (kEgg: its egg). A missing pet shows a grey "?".
  void Show(const PetSO* pet, int form);
  const PetSO* ShownPet() const { return pet_; }
  int ShownForm() const { return form_; }

 private:
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::Text> letter_;
  const PetSO* pet_ = nullptr;
  int form_ = 0;
};

}  // namespace petloom
