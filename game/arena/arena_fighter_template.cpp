/*
 * Builds a complete fighter object for either side and returns its controller. The figure,
 * projectile points, nav agent, pose driver and health display are made first, then the player or
 * enemy controller is added and receives them all through one Bind. Player and enemy differ in bar
 * colour, controller type, facing and the two upgrade marks.
 */
#include "game/arena/arena_fighter_template.h"

#include "engine/nav/nav_agent.h"
#include "engine/render/model_renderer.h"
#include "engine/ui/progress_bar.h"
#include "game/arena/auto_monster_animation_controller.h"
#include "game/arena/auto_monster_ui_world_space.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_follow_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

using engine::vec3;

namespace {
// Fighters stand larger than the pets on the cart, so they read from the board camera.
constexpr float kFighterScale = 1.8f;

// Matches by key, not by address, so the raised copies made by ArenaLineUpForLevel still find
// their pet. The first match in petDatas wins; null means no pet has this fighter, and the figure
// is then spawned without one.
const PetSO* PetOf(const AutoPetFightSO& so) {
  for (const auto& p : GameConfigsSO::Instance().petDatas)
    if (p && p->arenaFighter && p->arenaFighter->key == so.key) return p.get();
  return nullptr;
}

AutoMonsterUIWorldSpace& HealthDisplay(engine::World& w, engine::GameObject& parent, bool isPlayer) {
  // A panel unit is 0.4 x the display's held world scale of 0.035 = 0.014 world units:
  // a bar 2.8 units wide over every fighter, big or small.
  auto& panel = ui::worldPanel(w, parent, "HealthUI", engine::vec2(200.0f, 70.0f), 0.4f, 1);
  panel.transform().setLocalPosition(vec3(0.0f, 3.0f, 0.0f));
  auto& back = ui::node(w, panel, "Back", {0.5f, 0.3f}, {0, 0}, {190, 26});
  ui::image(back, ui::hex(0x2b2235, 0.85f), 13);
  auto& fillNode = ui::fill(w, back, "Fill", 4);
  auto& fill = ui::image(fillNode, isPlayer ? ui::hex(0x56d364) : ui::hex(0xf0655a), 9);
  fill.fill = engine::FillMethod::Horizontal;
  auto& bar = back.addComponent<engine::ProgressBar>(fill, false);
  auto& label = ui::node(w, panel, "Heath", {0.5f, 0.8f}, {0, 0}, {200, 40});
  auto& text = ui::text(label, "0", 34, ui::hex(0xffffff), 4, ui::hex(0x2b2235));
  auto& display = panel.addComponent<AutoMonsterUIWorldSpace>();
  display.Bind({&text, &bar});
  return display;
}
}  // namespace

AutoPetFightController* MakeArenaFighter(engine::World& w, engine::GameObject& parent, const AutoPetFightSO& so,
                                         bool isPlayer) {
  // Everything up to endBatch, including Bind, belongs to one batch. No path returns in between;
  // keep it so, or the batch is left open.
  w.beginBatch();
  auto& root = w.create("Fighter." + so.key, &parent);
  auto& model = w.create("Model", &root);
  model.transform().setLocalScale(vec3(kFighterScale));
  const PetSO* pet = PetOf(so);
  SpawnPetFigure(w, &model, pet, 0);
  // The two points are children of the root, not of the scaled model, so their offsets are not
  // multiplied by kFighterScale: the spawn point stays 1.0 up and 0.6 ahead whatever the figure's
  // scale.
  auto& spawn = w.create("ProjectileSpawn", &root);
  spawn.transform().setLocalPosition(vec3(0.0f, 1.0f, 0.6f));
  auto& hitPoint = w.create("TakeDamagePoint", &root);
  hitPoint.transform().setLocalPosition(vec3(0.0f, 0.8f, 0.0f));
  auto& agent = root.addComponent<engine::NavAgent>();
  agent.speed = 3.0f;
  auto& anim = root.addComponent<AutoMonsterAnimationController>();
  anim.model = &model;
  AutoMonsterUIWorldSpace& display = HealthDisplay(w, root, isPlayer);
  AutoPetFightController* fighter = nullptr;
  if (isPlayer) {
    auto& p = root.addComponent<PlayerAutoPetFightController>();
    p.powerEffect = &engine::spawnPrimitive(w, &root, "PowerEffect", "sphere", vec3(-0.5f, 1.6f, 0.0f), vec3(0.25f),
                                            ui::hex(0xff8a3d));
    p.healthEffect = &engine::spawnPrimitive(w, &root, "HealthEffect", "sphere", vec3(0.5f, 1.6f, 0.0f), vec3(0.25f),
                                             ui::hex(0x56d364));
    fighter = &p;
  } else {
    fighter = &root.addComponent<EnemyAutoPetFightController>();
    // Enemy slots lie on positive z and player slots on negative z, so a half turn points the
    // enemies the opposite way from the players, towards them.
    root.transform().setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
  }
  fighter->Bind({&display, &anim, &agent, &model, &spawn, &hitPoint});
  w.endBatch();
  return fighter;
}

}  // namespace petloom
