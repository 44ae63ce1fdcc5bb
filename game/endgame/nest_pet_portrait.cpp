#include "game/endgame/nest_pet_portrait.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/data/pet_so.h"

namespace petloom {

void NestPetPortrait::Build(engine::Image& image, engine::Text& letter) {
  image_.reset(&image);
  letter_.reset(&letter);
  if (stage_.get()) return;
  auto& holder = gameObject().world().create("NestPortraitStage");
  auto& stage = holder.addComponent<PetPictureStage>();
  stage.Build();
  stage_.reset(&stage);
}

void NestPetPortrait::Show(const PetSO* pet, int form) {
  pet_ = pet;
  form_ = form;
  engine::Image* image = image_.get();
  engine::Text* letter = letter_.get();
  if (!image || !letter) return;
  PetPictureStage* stage = stage_.get();
  const engine::RenderTargetId target = pet && stage ? stage->Draw(*pet, form) : engine::RenderTargetId{};
  if (!target.valid()) {
    // No picture: the disc and the initial.
    image->renderTarget = {};
    ShowPetIcon(*image, *letter, pet, 0);
    return;
  }
  image->renderTarget = target;
  image->color = engine::Color(1.0f);
  letter->setText("");
}

void NestPetPortrait::onDestroy() {
  if (PetPictureStage* s = stage_.get()) gameObject().world().destroy(s->gameObject());
}

}  // namespace petloom
