#include "game/endgame/nest_pet_portrait.h"

#include "engine/camera/camera.h"
#include "engine/render/model_rig.h"
#include "engine/render/model_renderer.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_follow_look.h"
#include "game/pets/pet_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {
using engine::vec3;
// Far below the land and away from the battle's picture stage.
const vec3 kStageOrigin{3000.0f, -400.0f, -3000.0f};
}  // namespace

void NestPetPortrait::Build(engine::Image& image, engine::Text& letter) {
  image_.reset(&image);
  letter_.reset(&letter);
  if (stage_.get()) return;
  engine::World& w = gameObject().world();
  auto& stage = w.create("NestPortraitStage");
  stage.transform().setPosition(kStageOrigin);
  stage_.reset(&stage);
  engine::spawnPrimitive(w, &stage, "Plinth", "cylinder", vec3(0, -0.05f, 0), vec3(1.6f, 0.1f, 1.6f), ui::hex(0xbfe3a4));
  auto& spot = w.create("Figure", &stage);
  spot.transform().setLocalEulerAngles(vec3(0.0f, 200.0f, 0.0f));
  spot_.reset(&spot);
  auto& camObj = w.create("PortraitCamera", &stage);
  camObj.transform().setLocalPosition(vec3(0.0f, 1.05f, -2.4f));
  camObj.transform().lookAt(kStageOrigin + vec3(0, 0.55f, 0));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.fov = 38.0f;
  cam.nearClip = 0.1f;
  cam.farClip = 20.0f;
  cam.cullingMask = 1u << kStageLayer;
  cam.targetClear = ui::hex(0xe3f2ff);
  camera_.reset(&cam);
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && rw->renderer()) {
    target_ = rw->createRenderTarget(kSide, kSide);
    cam.setTarget(target_, rw->renderTargetSize(target_));
  }
  stage.setLayer(kStageLayer, true);
  stage.setActive(false);
}

void NestPetPortrait::Show(const PetSO* pet, int form) {
  pet_ = pet;
  form_ = form;
  engine::Image* image = image_.get();
  engine::Text* letter = letter_.get();
  if (!image || !letter) return;
  engine::GameObject* stage = stage_.get();
  engine::GameObject* spot = spot_.get();
  if (!pet || !target_.valid() || !stage || !spot) {
    // No picture: the disc and the initial.
    image->renderTarget = {};
    ShowPetIcon(*image, *letter, pet, 0);
    return;
  }
  engine::World& w = gameObject().world();
  if (engine::GameObject* old = figure_.get()) w.destroy(*old);
  engine::GameObject& figure =
      form == kEgg ? engine::spawnModelRig(w, spot, PetLookLibrary::Instance().BuildEggModel(*pet), "Egg")
                   : SpawnPetFigure(w, spot, pet, form);
  figure_.reset(&figure);
  stage->setLayer(kStageLayer, true);
  stage->setActive(true);
  framesLeft_ = kDrawFrames;
  image->renderTarget = target_;
  image->color = engine::Color(1.0f);
  letter->setText("");
}

void NestPetPortrait::update() {
  if (framesLeft_ <= 0) return;
  if (--framesLeft_ > 0) return;
  // Drawn: the target keeps the picture; the stage and its camera go quiet.
  if (engine::GameObject* s = stage_.get()) s->setActive(false);
}

void NestPetPortrait::onDestroy() {
  if (engine::GameObject* s = stage_.get()) gameObject().world().destroy(*s);
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && target_.valid()) rw->releaseRenderTarget(target_);
  target_ = {};
}

}  // namespace petloom
