/*
 * Builds the battle's effect objects from code: a node tree, primitives or particle effects, and
 * the component that runs them. The sparks, ball and damage number get a callback that hands them
 * back to the pool, while a skill gets the gameplay object and no pool. Each builder does its work
 * between beginBatch and endBatch, so a new early return would have to close the batch too. The
 * callbacks hold the pool and gameplay by reference, so both must outlive the objects made here.
 */
#include "game/battle/battle_effect_templates.h"

#include "engine/fx/particle_effect.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/battle/battle_world_label.h"
#include "game/battle/object_pool.h"
#include "game/battle/pokemon_ball.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_health_fx.h"
#include "game/battle/pokemon_normal_skill.h"
#include "game/battle/pokemon_pool.h"
#include "game/battle/pokemon_special_skill.h"
#include "game/scenes/ui_build.h"

namespace petloom {

using engine::GameObject;
using engine::ParticleEffect;
using engine::vec3;

namespace {

// Puts the effect on a child node of its own, so one parent can carry several that are played
// separately.
ParticleEffect& effect(engine::World& w, GameObject& parent, const char* name, const char* fx, bool playOnEnable) {
  auto& o = w.create(name, &parent);
  auto& e = o.addComponent<ParticleEffect>(fx);
  e.setPlayOnEnable(playOnEnable);
  return e;
}

// The colours of each skill kind: core and glow.
struct SkillLook {
  unsigned core, glow;
};
SkillLook lookOf(std::string_view kind) {
  if (kind == "Skill_02") return {0x7fd8ff, 0x2f8fff};
  if (kind == "Skill_03") return {0xb6ff7a, 0x3fb950};
  return {0xffd36b, 0xff7a2f};
}

}  // namespace

// The key is copied into a string for the component, as the view may not outlive this call. The
// callback stores the object under the component's own uniqueID and so needs no copy of the key.
PokemonNormalSkill& MakeShortLivedFx(engine::World& w, GameObject& parent, ObjectPool& pool, std::string_view key,
                                     bool death) {
  w.beginBatch();
  auto& o = w.create(death ? "DeathFx" : "HitSpark", &parent);
  o.addComponent<ParticleEffect>(death ? "smoke_puff" : "hit_spark");
  if (death) effect(w, o, "Sparks", "sparks", true);
  auto& fx = o.addComponent<PokemonNormalSkill>(std::string(key), [&pool](PokemonNormalSkill& s) {
    pool.Set(s.uniqueID, s);
  });
  // A death puff gets twice the time of a hit spark, 2 against 1.
  fx.lifeTime = death ? 2.0f : 1.0f;
  w.endBatch();
  return fx;
}

// The ball reaches the battle through three callbacks: one asks for the point of a side, one
// spawns the monster there, and one puts the ball back in the pool.
PokemonBall& MakeBall(engine::World& w, GameObject& parent, ObjectPool& pool, PokemonGameplay& gameplay) {
  w.beginBatch();
  auto& root = w.create("PokemonBall", &parent);
  auto& ball = w.create("Ball", &root);
  engine::spawnPrimitive(w, &ball, "Top", "sphere", vec3(0, 0.04f, 0), vec3(0.62f, 0.58f, 0.62f), ui::hex(0xe5484d));
  engine::spawnPrimitive(w, &ball, "Bottom", "sphere", vec3(0, -0.05f, 0), vec3(0.6f, 0.5f, 0.6f), ui::hex(0xfafafa));
  engine::spawnPrimitive(w, &ball, "Band", "torus", vec3(0, 0, 0), vec3(0.64f, 0.12f, 0.64f), ui::hex(0x2b2b35));
  engine::spawnPrimitive(w, &ball, "Button", "sphere", vec3(0, 0, 0.3f), vec3(0.16f), ui::hex(0xffffff));
  // The explosion hangs on the root beside the ball node, so hiding or scaling the ball's pieces
  // leaves it untouched. It does not play on enable; PokemonBall gets a pointer to start it.
  ParticleEffect& boom = effect(w, root, "Boom", "explosion", false);
  auto& b = root.addComponent<PokemonBall>(PokemonBall::Parts{
      ball, &boom, [&gameplay](bool isPlayer) { return gameplay.Monsters().GetPoint(isPlayer); },
      [&gameplay](bool isPlayer, int id, int level) { gameplay.SpawnPokemon(isPlayer, id, level); },
      [&pool](PokemonBall& self) { pool.Set(self); }});
  w.endBatch();
  return b;
}

PokemonHealthFx& MakeHealthFx(engine::World& w, GameObject& parent, ObjectPool& pool) {
  w.beginBatch();
  auto& panel = BattleWorldPanel(w, parent, "HealthFx", engine::vec2(320.0f, 360.0f), 0.008f, 6);
  auto& group = panel.addComponent<engine::CanvasGroup>();
  auto& label = ui::node(w, panel, "Value", {0.5f, 0.3f}, {0, 0}, {320, 110});
  auto& text = ui::text(label, "-0", 92, ui::hex(0xffffff), 7, ui::hex(0x3a1f2b));
  // The label's rect is handed over apart from the panel, so the number can be moved without
  // shifting the world panel that holds it.
  auto& fx = panel.addComponent<PokemonHealthFx>(PokemonHealthFx::Parts{
      group, text, *label.getComponent<engine::RectNode>(), [&pool](PokemonHealthFx& self) { pool.Set(self); }});
  fx.x1Color = ui::hex(0xffffff);
  fx.x1_5Color = ui::hex(0xffc93c);
  fx.x2Color = ui::hex(0xff5a4e);
  w.endBatch();
  return fx;
}

PokemonSpecialSkill& MakeSkill(engine::World& w, GameObject& parent, PokemonGameplay& gameplay,
                               std::string_view kind) {
  const SkillLook look = lookOf(kind);
  w.beginBatch();
  auto& root = w.create(std::string(kind), &parent);
  engine::Material core;
  core.baseColor = ui::hex(look.core);
  core.emissive = true;
  core.emission = ui::hex(look.core);
  root.addComponent<engine::ModelRenderer>().setMesh("sphere", core);
  root.getComponent<engine::ModelRenderer>()->castShadow = false;
  // The glow is a child of the core sphere, so its 1.6 is relative: it stays 1.6 times the core at
  // whatever scale the root has, and its 0.35 alpha lets the core show through.
  auto& glow = engine::spawnPrimitive(w, &root, "Glow", "sphere", vec3(0), vec3(1.6f), ui::hex(look.glow, 0.35f));
  (void)glow;
  PokemonSpecialSkill::Parts parts{gameplay};
  // None of the four effects plays on enable, because they belong to different moments of the
  // skill; the component gets pointers to them.
  parts.powerUpFx = &effect(w, root, "PowerUp", "power_up", false);
  parts.idleFx = &effect(w, root, "Idle", "dust_trail", false);
  parts.explosionFx = &effect(w, root, "Explosion", "explosion", false);
  parts.shockWave = &effect(w, root, "ShockWave", "shockwave", false);
  auto& skill = root.addComponent<PokemonSpecialSkill>(std::string(kind), parts);
  // The skill is returned inactive, unlike the other objects made here, so the caller has to
  // activate it.
  root.setActive(false);
  w.endBatch();
  return skill;
}

}  // namespace petloom
