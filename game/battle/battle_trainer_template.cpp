/*
 * Builds the trainer figure from primitives and registers the builder under the template's name.
 * The figure is a root with separately movable limbs, each limb holding its own meshes. While the
 * parts are made, the renderers that may be recoloured are gathered into an outfit, which the
 * colour component on the root then takes over.
 */
#include "game/battle/battle_trainer_template.h"

#include "engine/anim/animator.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/pokemon_trainer.h"
#include "game/battle/pokemon_trainer_color.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec3;

// Relies on the spawned primitive carrying a ModelRenderer, as the result is dereferenced
// unchecked.
engine::ModelRenderer& part(engine::World& w, GameObject& parent, const char* name, const char* mesh, vec3 pos,
                            vec3 size, unsigned rgb) {
  auto& o = engine::spawnPrimitive(w, &parent, name, mesh, pos, size, ui::hex(rgb), vec3(0.0f), true);
  return *o.getComponent<engine::ModelRenderer>();
}

GameObject& buildTrainer(engine::World& w, GameObject* parent) {
  // Paired with endBatch below, so an early return in between would leave the batch open.
  w.beginBatch();
  auto& root = w.create("Trainer", parent);
  // Cloth 1 is the torso and sleeves, cloth 2 the belt, cap and trousers. Face, eyes, hands and
  // shoes are left out and keep the colours given here.
  PokemonTrainerColor::Outfit outfit;
  // The pose layer moves the children named Body, Head, ArmL, ArmR, LegL and LegR.
  auto& body = w.create("Body", &root);
  body.transform().setLocalPosition(vec3(0, 1.15f, 0));
  outfit.cloth1.emplace_back(&part(w, body, "Torso", "capsule", vec3(0), vec3(0.62f, 0.8f, 0.42f), 0x3366cc));
  outfit.cloth2.emplace_back(&part(w, body, "Belt", "cylinder", vec3(0, -0.28f, 0), vec3(0.64f, 0.1f, 0.44f), 0xeeeeee));
  auto& head = w.create("Head", &root);
  head.transform().setLocalPosition(vec3(0, 1.85f, 0));
  part(w, head, "Face", "sphere", vec3(0), vec3(0.5f), 0xf2c9a0);
  outfit.hair.emplace_back(&part(w, head, "Hair", "sphere", vec3(0, 0.1f, -0.04f), vec3(0.54f, 0.4f, 0.54f), 0x3a2410));
  outfit.cloth2.emplace_back(&part(w, head, "Cap", "cylinder", vec3(0, 0.22f, 0.05f), vec3(0.5f, 0.12f, 0.58f), 0xeeeeee));
  part(w, head, "EyeL", "sphere", vec3(-0.1f, 0.03f, 0.23f), vec3(0.07f), 0x2b2235);
  part(w, head, "EyeR", "sphere", vec3(0.1f, 0.03f, 0.23f), vec3(0.07f), 0x2b2235);
  // The sign mirrors the limbs: -1 puts ArmL at x = -0.42 and 1 puts ArmR at 0.42.
  for (int side : {-1, 1}) {
    auto& arm = w.create(side < 0 ? "ArmL" : "ArmR", &root);
    arm.transform().setLocalPosition(vec3(0.42f * side, 1.35f, 0));
    // The sleeve hangs below the arm's origin, so turning the arm swings it from the shoulder; the
    // trouser hangs from the hip in the same way.
    outfit.cloth1.emplace_back(&part(w, arm, "Sleeve", "capsule", vec3(0, -0.22f, 0), vec3(0.2f, 0.5f, 0.2f), 0x3366cc));
    part(w, arm, "Hand", "sphere", vec3(0, -0.5f, 0), vec3(0.16f), 0xf2c9a0);
    auto& leg = w.create(side < 0 ? "LegL" : "LegR", &root);
    leg.transform().setLocalPosition(vec3(0.16f * side, 0.7f, 0));
    outfit.cloth2.emplace_back(&part(w, leg, "Trouser", "capsule", vec3(0, -0.3f, 0), vec3(0.24f, 0.62f, 0.24f), 0x404a5a));
    part(w, leg, "Shoe", "roundedbox", vec3(0, -0.64f, 0.06f), vec3(0.22f, 0.12f, 0.32f), 0x2b2235);
  }
  // Comes after the last part, because the move empties outfit.
  root.addComponent<PokemonTrainerColor>(std::move(outfit));
  root.addComponent<engine::Animator>("trainer");
  w.endBatch();
  return root;
}

}  // namespace

void InstallTrainerTemplate() {
  // Makes repeated calls harmless: the builder is registered once.
  if (engine::World::hasTemplate(kTrainerTemplate)) return;
  engine::World::registerTemplate(kTrainerTemplate, buildTrainer);
}

}  // namespace petloom
