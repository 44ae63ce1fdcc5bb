/*
 * Assembles a battle monster from code: a scaled pet figure, the points where hits land and shots
 * start, a health bar above the head, and the controller that ties them together. The sizes follow
 * from the battle scale and the growth of the pet's form, so the points and the bar fit small and
 * large forms alike. The monster is returned inactive, and its caller switches it on.
 */
#include "game/battle/battle_monster_template.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rect_node.h"
#include "game/battle/battle_world_label.h"
#include "game/battle/pokemon_animator_controller.h"
#include "game/battle/pokemon_controller.h"
#include "game/battle/pokemon_health_bar.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_follow_look.h"
#include "game/pets/pet_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

using engine::vec3;

namespace {
// Battle monsters stand bigger than the pets riding on the cart.
constexpr float kBattleScale = 1.7f;

// The bar's fill and the number are separate children of one panel, and the canvas group on that
// panel lets both fade together.
PokemonHealthBar& healthBar(engine::World& w, engine::GameObject& parent, float height) {
  auto& panel = BattleWorldPanel(w, parent, "HealthBar", engine::vec2(340.0f, 110.0f), 0.0075f, 4);
  panel.transform().setLocalPosition(vec3(0.0f, height, 0.0f));
  auto& group = panel.addComponent<engine::CanvasGroup>();
  auto& back = ui::node(w, panel, "Back", {0.5f, 0.3f}, {0, 0}, {320, 44});
  ui::image(back, ui::hex(0x2b2235, 0.85f), 22);
  auto& fillNode = ui::fill(w, back, "Fill", 6);
  auto& fill = ui::image(fillNode, ui::hex(0x56d364), 16);
  fill.fill = engine::FillMethod::Horizontal;
  auto& bar = back.addComponent<engine::ProgressBar>(fill, false);
  bar.speed = 2.0f;
  auto& label = ui::node(w, panel, "Text", {0.5f, 0.78f}, {0, 0}, {340, 56});
  auto& text = ui::text(label, "0 / 0", 40, ui::hex(0xffffff), 5, ui::hex(0x2b2235));
  return panel.addComponent<PokemonHealthBar>(PokemonHealthBar::Parts{text, bar, group});
}
}  // namespace

namespace {
constexpr std::string_view kSkillKinds[] = {"Skill_01", "Skill_02", "Skill_03"};
}

// The second modulo keeps negative ids in range: 4 gives 1, Skill_02, and -1 gives -1 + 3 = 2,
// Skill_03. Returning data() works as a C string only because the views cover whole literals.
const char* BattleSkillKindOf(int petId) { return kSkillKinds[((petId % 3) + 3) % 3].data(); }

std::span<const std::string_view> BattleSkillKinds() { return kSkillKinds; }

PokemonController& MakeBattleMonster(engine::World& w, engine::GameObject& parent, PokemonGameplay& gameplay,
                                     const PetSO& pet, int form) {
  w.beginBatch();
  auto& root = w.create("POKEMON_" + std::to_string(pet.petID) + "_" + std::to_string(form), &parent);
  root.setActive(false);
  auto& model = w.create("Model", &root);
  model.transform().setLocalScale(vec3(kBattleScale));
  auto& figure = SpawnPetFigure(w, &model, &pet, form);
  auto* animator = figure.getComponent<engine::Animator>();
  // The figure may come with its own animator; that one is reused so two never drive the same
  // figure.
  if (!animator) animator = &figure.addComponent<engine::Animator>();
  animator->setController("trainer_pet");
  const PetLookLibrary& looks = PetLookLibrary::Instance();
  const PetArchetype* arch = looks.FindArchetype(looks.ArchetypeNameOf(pet));
  const float growth = arch ? arch->GrowthOf(form) : 1.0f;
  // The points and the bar hang on the unscaled root, not on the model, so the battle scale has to
  // be multiplied in here. At growth 1 the height is 1.3 * 1.7 = 2.21, which puts the hit point at
  // about 1.1 and the bar at about 3.1.
  const float height = 1.3f * kBattleScale * growth;
  auto& hit = w.create("HitPoint", &root);
  hit.transform().setLocalPosition(vec3(0.0f, height * 0.5f, 0.0f));
  auto& fire = w.create("FirePoint", &root);
  fire.transform().setLocalPosition(vec3(0.0f, height * 0.55f, 0.7f));
  auto& animCtl = figure.addComponent<PokemonAnimatorController>(*animator);
  PokemonHealthBar& bar = healthBar(w, root, height + 0.9f);
  auto& controller = root.addComponent<PokemonController>(
      PokemonController::Parts{gameplay, model, hit, fire, animCtl, bar, BattleSkillKindOf(pet.petID)});
  // Called last, once the figure, the points and the bar are all in the tree.
  controller.FindParts();
  w.endBatch();
  return controller;
}

}  // namespace petloom
