/*
 * Lays the configured pets out in a two-column grid and frames the grid with an orthographic
 * camera. The pet count gives the number of rows, the rows give the depth, and that depth places
 * the strips and cells and sizes the view. Each cell gets its figures from PetLookLibrary, an
 * animator per figure and one label.
 */
#include "game/scenes/pet_gallery_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_follow_look.h"
#include "game/pets/pet_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using namespace engine;

constexpr int kColumns = 2;
constexpr float kFigureStep = 1.5f;  // between the forms of one pet
constexpr float kCellWidth = 6.4f;   // room for an egg and three forms
constexpr float kRowStep = 2.2f;


void nameLabel(World& w, GameObject& parent, vec3 pos, const std::string& name) {
  auto& panel = ui::worldPanel(w, parent, "Label", {320.0f, 70.0f}, 0.01f, 1);
  panel.transform().setLocalPosition(pos);
  ui::text(ui::fill(w, panel, "Name"), name, 46, ui::hex(0xffffff), 5, ui::hex(0x4a3470));
}

void figure(World& w, GameObject& parent, const Model& model, vec3 pos, float poseScale, int seed) {
  auto& fig = spawnModelRig(w, &parent, model, model.name);
  fig.transform().setLocalPosition(pos);
  auto& anim = fig.addComponent<Animator>("pet");
  anim.poseScale = poseScale;
  // Slightly different tempos so the meadow does not breathe in step.
  anim.speed = 0.85f + 0.07f * static_cast<float>(seed % 5);
}

}  // namespace

void buildPetGalleryScene(World& w, const Scene&) {
  const auto& cfg = GameConfigsSO::Instance();
  const auto& looks = PetLookLibrary::Instance();
  const int count = static_cast<int>(cfg.petDatas.size());
  // Rounds up, so an odd pet gets its own row: 7 pets give (7 + 1) / 2 = 4 rows and a depth of
  // 6.6. The minimum of 1 keeps depth from going negative with an empty catalogue.
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  const float depth = static_cast<float>(rows - 1) * kRowStep;

  auto& stage = w.create("Stage");
  spawnPrimitive(w, &stage, "Ground", "plane", vec3(0, 0, 0), vec3(60, 1, 80), ui::hex(0x9be07a));
  // The strips lie 0.01 above the ground plane; at the same height the two surfaces would flicker
  // through each other.
  for (int r = 0; r < rows; ++r)
    spawnPrimitive(w, &stage, "Row", "plane", vec3(0, 0.01f, -depth * 0.5f + r * kRowStep - 0.1f),
                   vec3(kColumns * kCellWidth + 0.6f, 1, kRowStep - 0.5f), ui::hex(r % 2 ? 0xb4ec8c : 0xa8e67f));

  for (int i = 0; i < count; ++i) {
    const PetSO* pet = cfg.petDatas[static_cast<size_t>(i)].get();
    // An empty entry leaves its grid place blank, because the position comes from i and not from a
    // count of pets drawn.
    if (!pet) continue;
    const int col = i % kColumns, row = i / kColumns;
    auto& cell = w.create("Pet_" + pet->petName, &stage);
    cell.transform().setLocalPosition(
        vec3(((kColumns - 1) * 0.5f - col) * kCellWidth, 0, -depth * 0.5f + row * kRowStep));
    // A pet without form data still shows form 0. With three forms and an egg there are 4 figures,
    // at x = 2.25, 0.75, -0.75 and -2.25, centred on the cell.
    const int forms = std::max(1, static_cast<int>(pet->pokemonData.size()));
    const int figures = forms + (pet->isPetFollow ? 0 : 1);
    // The camera looks back along -Z, so screen left is +X: eggs and first forms go there.
    float x = (figures - 1) * 0.5f * kFigureStep;
    if (!pet->isPetFollow) {
      figure(w, cell, looks.BuildEggModel(*pet), vec3(x, 0, 0), 1.0f, i);
      x -= kFigureStep;
    }
    const PetArchetype* arch = looks.FindArchetype(looks.ArchetypeNameOf(*pet));
    // Adding f to the seed gives neighbouring forms different tempos: pet 3 gets seeds 3, 4, 5 and
    // speeds 1.06, 1.13, 0.85. Without an archetype the pose keeps scale 1.
    for (int f = 0; f < forms; ++f, x -= kFigureStep)
      figure(w, cell, looks.BuildPetModel(*pet, f), vec3(x, 0, 0), arch ? arch->GrowthOf(f) : 1.0f, i + f);
    nameLabel(w, cell, vec3(0, 0.05f, 0.85f), pet->petName);
  }

  // Portrait framing of the whole meadow: an orthographic view tilted down so every
  // row shows the pets' faces at the same size.
  auto& camObj = w.create("Main Camera");
  auto& cam = camObj.addComponent<Camera>();
  cam.isMain = true;
  cam.orthographic = true;
  const float tilt = glm::radians(36.0f);
  const float halfWidth = kColumns * kCellWidth * 0.5f + 0.4f;
  const float halfDepth = (depth * 0.5f + 1.6f) * std::sin(tilt) + 0.8f;
  // Takes the larger of the height needed to fit the width and the height needed for the tilted
  // depth. With 4 rows and a 9:16 window, 6.8 / 0.5625 = 12.1 beats 3.7, so the size is about
  // 13.3. The 0.3 floor limits how far a very narrow window can zoom out.
  cam.orthoSize = std::max(halfWidth / std::max(cam.aspect(), 0.3f), halfDepth) + 1.2f;  // room for the banner
  camObj.transform().setPosition(vec3(0, 1.2f + 30.0f * std::sin(tilt), 30.0f * std::cos(tilt)));
  camObj.transform().lookAt(vec3(0, 1.2f, 0));
  cam.farClip = 80.0f;

  auto& canvas = ui::canvas(w, "GalleryHUD", 10);
  auto& banner = ui::node(w, canvas, "Banner", {0.5f, 1.0f}, {0, -90}, {760, 120});
  ui::image(banner, ui::hex(0xffffff, 0.85f), 60);
  ui::text(ui::fill(w, banner, "Title"), "Pets and their forms", 60, ui::hex(0x4a3470));
}

}  // namespace petloom
