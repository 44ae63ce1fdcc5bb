/*
 * Builds a small hidden set with a plinth, a figure holder and a camera, and films one pet at a
 * time into a texture. Build has to run first, because Draw hands back an empty id while the
 * stage, the holder or the target is missing. Draw swaps the figure and starts a frame countdown;
 * update runs it down and hides the set again.
 */
#include "game/endgame/pet_picture_stage.h"

#include "engine/camera/camera.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_pet_pictures.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_follow_look.h"
#include "game/pets/pet_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {
using engine::vec3;
// Far below the land, out of the sight of its cameras; each stage a spot further on,
// well beyond the reach of its neighbours' cameras.
const vec3 kStageOrigin{3000.0f, -400.0f, -3000.0f};
constexpr float kFarClip = 20.0f;
// 3 * 20 = 60 units between neighbours, while a camera sees only 20 units from near its own spot.
constexpr float kSpotSpacing = 3.0f * kFarClip;
int nextSpot = 0;
}  // namespace

void PetPictureStage::Build() {
  engine::World& w = gameObject().world();
  auto& stage = w.create("PetPictureStage", &gameObject());
  // Offsets run from 0 to 63 * 60 = 3780 along x and then wrap, so the 65th stage built gets the
  // first spot again.
  const vec3 origin = kStageOrigin + vec3(kSpotSpacing * static_cast<float>(nextSpot++ % 64), 0.0f, 0.0f);
  stage.transform().setPosition(origin);
  spawnPrimitive(w, &stage, "Plinth", "cylinder", vec3(0, -0.05f, 0), vec3(1.6f, 0.1f, 1.6f), ui::hex(0xbfe3a4));
  auto& holder = w.create("Figure", &stage);
  holder.transform().setLocalEulerAngles(vec3(0.0f, 200.0f, 0.0f));
  auto& camObj = w.create("PictureCamera", &stage);
  camObj.transform().setLocalPosition(vec3(0.0f, 1.05f, -2.4f));
  // The camera's place is local to the stage, but lookAt takes a world point, hence the added
  // origin.
  camObj.transform().lookAt(origin + vec3(0, 0.55f, 0));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.fov = 38.0f;
  cam.nearClip = 0.1f;
  cam.farClip = kFarClip;
  cam.cullingMask = 1u << BattlePetPictures::kStageLayer;
  cam.targetClear = ui::hex(0xe3f2ff);
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && rw->renderer()) {
    target_ = rw->createRenderTarget(kSide, kSide);
    cam.setTarget(target_, rw->renderTargetSize(target_));
  }
  // The camera's mask admits this layer alone, so the layer is set once the children exist;
  // figures built later get it in Draw.
  stage.setLayer(BattlePetPictures::kStageLayer, true);
  stage.setActive(false);
  stage_.reset(&stage);
  holder_.reset(&holder);
  camera_.reset(&cam);
}

engine::RenderTargetId PetPictureStage::Draw(const PetSO& pet, int form) {
  engine::GameObject* stage = stage_.get();
  engine::GameObject* holder = holder_.get();
  if (!stage || !holder || !target_.valid()) return {};
  engine::World& w = gameObject().world();
  if (engine::GameObject* old = figure_.get()) w.destroy(*old);
  engine::GameObject& figure =
      form == kEgg ? engine::spawnModelRig(w, holder, PetLookLibrary::Instance().BuildEggModel(pet), "Egg")
                   : SpawnPetFigure(w, holder, &pet, form);
  figure.setLayer(BattlePetPictures::kStageLayer, true);
  figure_.reset(&figure);
  stage->setActive(true);
  // A Draw during a running countdown starts it afresh, so the new figure gets its full number of
  // frames.
  framesLeft_ = kDrawFrames;
  return target_;
}

void PetPictureStage::update() {
  if (framesLeft_ <= 0) return;
  // From 2, the first update leaves 1 and returns; the second reaches 0 and hides the stage.
  if (--framesLeft_ > 0) return;
  if (engine::GameObject* s = stage_.get()) s->setActive(false);
}

void PetPictureStage::onDestroy() {
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && target_.valid()) rw->releaseRenderTarget(target_);
  target_ = {};
}

}  // namespace petloom
