/*
 * Lays the pet forms out in one long row, each with its own camera and render target, and notes
 * where each pet's targets begin so that a picture can be found by pet id and form. Waking makes
 * the component the current one, and its updates count down the drawing frames. Destroying it
 * hands the targets back to the render world, if that still exists.
 */
#include "game/battle/battle_pet_pictures.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_text_icons.h"
#include "game/data/game_configs_so.h"
#include "game/pets/pet_follow_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::vec3;

// Returned by reference so that awake and onDestroy can reassign the one shared pointer.
const BattlePetPictures*& current() {
  static const BattlePetPictures* p = nullptr;
  return p;
}

// Far below the arena; figures stand this far apart so each camera sees one.
const vec3 kStageOrigin{-3000.0f, -400.0f, 3000.0f};
constexpr float kSpacing = 40.0f;

}  // namespace

const BattlePetPictures* BattlePetPictures::Current() { return current(); }

void BattlePetPictures::awake() { current() = this; }

void BattlePetPictures::onDestroy() {
  // Another instance may have woken since; its registration must survive this one's end.
  if (current() == this) current() = nullptr;
  if (engine::RenderWorld* rw = engine::RenderWorld::current())
    for (engine::RenderTargetId t : targets_) rw->releaseRenderTarget(t);
  targets_.clear();
}

void BattlePetPictures::Build(engine::World& w, engine::GameObject& parent, const GameConfigsSO& cfg) {
  engine::RenderWorld* rw = engine::RenderWorld::current();
  if (rw && rw->renderer()) RegisterBattleTextIcons(*rw->renderer());
  auto& stage = w.create("PetPictureStage", &parent);
  stage.transform().setPosition(kStageOrigin);
  stage_.reset(&stage);
  entries_.clear();
  targets_.clear();
  const auto& pets = cfg.petDatas;
  std::size_t slot = 0;
  for (std::size_t id = 0; id < pets.size(); ++id) {
    const PetSO* pet = pets[id].get();
    if (!pet) continue;
    // A pet without form data still gets one picture, which also keeps the clamp range in Picture
    // valid.
    const int forms = std::max(1, static_cast<int>(pet->pokemonData.size()));
    // The target count before this pet's forms are added is the index of its form 0. With pets of
    // 3 and 2 forms the entries start at 0 and 3, so form 1 of the second pet is target 4.
    entries_.push_back({static_cast<int>(id), forms, targets_.size()});
    for (int form = 0; form < forms; ++form, ++slot) {
      auto& spot = w.create("Picture", &stage);
      spot.transform().setLocalPosition(vec3(static_cast<float>(slot) * kSpacing, 0.0f, 0.0f));
      spawnPrimitive(w, &spot, "Plinth", "cylinder", vec3(0, -0.05f, 0), vec3(1.6f, 0.1f, 1.6f), ui::hex(0xbfe3a4));
      auto& holder = w.create("Figure", &spot);
      holder.transform().setLocalEulerAngles(vec3(0.0f, 200.0f, 0.0f));
      SpawnPetFigure(w, &holder, pet, form);
      auto& camObj = w.create("PictureCamera", &spot);
      camObj.transform().setLocalPosition(vec3(0.0f, 1.05f, -2.4f));
      // lookAt gets a world point: the stage's position plus the spot's offset, which add up
      // directly because the stage is neither turned nor scaled.
      camObj.transform().lookAt(stage.transform().position() + spot.transform().localPosition() + vec3(0, 0.55f, 0));
      auto& cam = camObj.addComponent<engine::Camera>();
      cam.fov = 38.0f;
      cam.nearClip = 0.1f;
      // Half the spacing, 20 units, ends the view well before a neighbour 40 units away.
      cam.farClip = kSpacing * 0.5f;
      cam.cullingMask = 1u << kStageLayer;
      cam.targetClear = ui::hex(0xe3f2ff);
      engine::RenderTargetId target;
      if (rw) {
        target = rw->createRenderTarget(kSide, kSide);
        cam.setTarget(target, rw->renderTargetSize(target));
      }
      // Pushed even when there is no render world, so the indices in entries_ stay in step.
      targets_.push_back(target);
      cameras_.emplace_back(&cam);
    }
  }
  stage.setLayer(kStageLayer, true);
  framesLeft_ = kDrawFrames;
}

engine::RenderTargetId BattlePetPictures::Picture(int id, int form) const {
  for (const Entry& e : entries_)
    if (e.id == id) return targets_[e.first + static_cast<std::size_t>(std::clamp(form, 0, e.forms - 1))];
  return {};
}

void BattlePetPictures::update() {
  if (framesLeft_ <= 0) return;
  // With kDrawFrames at 2, the first update leaves 1 and returns; the second reaches 0 and
  // switches the stage off.
  if (--framesLeft_ > 0) return;
  // Drawn: the targets keep their pictures, the stage and its cameras go quiet.
  if (engine::GameObject* s = stage_.get()) s->setActive(false);
}

}  // namespace petloom
