/*
 * Builds the monsters, shots and one-shot effects in code and registers each under a name with a
 * factory that makes a copy on demand. A monster's or shot's enum value picks its entry in the
 * tables below, so health, size and colour follow from the key. At run time SpawnPoolEffect takes
 * an effect from the pool and places it, and PooledEffect counts its age and gives itself back.
 * Registration also installs the hook through which road items are armed again.
 */
#include "game/runner/monster_templates.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rect_node.h"
#include "game/core/object_pools.h"
#include "game/runner/monster_on_road.h"
#include "game/runner/monster_projectile.h"
#include "game/runner/player_pet_follow_controller.h"
#include "game/runner/road_setup_hooks.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;
using engine::World;

// Rows are found by enum value, so their order must match MonsterOnRoadType. The size scales the
// figure, the contact sphere, the display height and the death effect together.
struct MonsterKind {
  std::int32_t health;
  float size;
  unsigned colour;
};
// Three families, each in three strengths: bigger, darker and tougher.
constexpr std::array<MonsterKind, 9> kMonsterKinds = {{
    {1, 0.9f, 0x9575cd}, {2, 1.05f, 0x673ab7}, {3, 1.2f, 0x4527a0},  // bats
    {2, 0.9f, 0xaed581}, {3, 1.05f, 0x7cb342}, {4, 1.2f, 0x33691e},  // worms
    {2, 0.9f, 0x90a4ae}, {3, 1.05f, 0x546e7a}, {4, 1.2f, 0x263238},  // spiders
}};

// Element colours of the shots and their hits, in MonsterProjectileType order.
constexpr std::array<unsigned, 6> kElementColours = {0xff7043, 0x80deea, 0xffee58, 0x42a5f5, 0xec6fd6, 0x6a1b9a};

constexpr float kMonsterRadius = 0.8f;

// A case-sensitive substring match: "left_eye" and "eyebrow" both count as face parts, "Eye" does
// not.
bool isFacePart(std::string_view n) {
  for (std::string_view k : {"eye", "pupil", "tooth", "mouth", "horn"})
    if (n.find(k) != std::string_view::npos) return true;
  return false;
}

// Walks the whole tree. A face part keeps its own colour, but its children are still visited and
// judged by their own names.
void tintBody(GameObject& o, Color c) {
  if (auto* r = o.getComponent<engine::ModelRenderer>(); r && !isFacePart(o.name())) r->tint = c;
  for (GameObject* ch : o.children()) tintBody(*ch, c);
}


MonsterOnRoadUIWorldSpace& buildHealthDisplay(World& w, GameObject& root, float height) {
  auto& panel = ui::worldPanel(w, root, "HealthUI", {160.0f, 70.0f}, 0.01f, 1);
  panel.transform().setLocalPosition(vec3(0, height, 0));
  auto& display = panel.addComponent<MonsterOnRoadUIWorldSpace>();

  auto& bar = ui::node(w, panel, "Bar", {0.5f, 0.2f}, {0, 0}, {150, 22});
  display.barBackground.reset(&ui::image(bar, ui::hex(0x311b1b, 0.85f), 8));
  auto& fillNode = ui::fill(w, bar, "Fill", 3);
  auto& fill = ui::image(fillNode, ui::hex(0xe53935), 6);
  fill.fill = engine::FillMethod::Horizontal;
  display.barFill.reset(&fill);
  display.healthBar.reset(&bar.addComponent<engine::ProgressBar>(fill, false));
  auto& label = ui::node(w, panel, "Health", {0.5f, 0.7f}, {0, 0}, {150, 44});
  display.heath.reset(&ui::text(label, "1", 40, ui::hex(0xffffff), 4, ui::hex(0x3b1f5c)));
  return display;
}

GameObject& buildMonster(World& w, GameObject* parent, MonsterOnRoadType key) {
  // The modulo keeps a key past the table inside it: 9 would read row 0.
  const MonsterKind& kind = kMonsterKinds[static_cast<std::size_t>(key) % kMonsterKinds.size()];
  auto& root = w.create(std::string(EnumToString(key)), parent);
  auto& monster = root.addComponent<MonsterOnRoad>();
  monster.health = kind.health;
  monster.deathEffectOffset = vec3(0, 0.8f * kind.size, 0);
  monster.deathEffectScale = vec3(kind.size);

  auto& look = w.create("Model", &root);
  look.transform().setLocalScale(vec3(kind.size));
  // Placed monsters face back along the road, towards the runner.
  look.transform().setLocalEulerAngles(vec3(0, 180, 0));
  auto& figure = engine::spawnModelRig(w, &look, "monster", "Figure");
  tintBody(figure, ui::hex(kind.colour));
  auto& animator = figure.addComponent<engine::Animator>("monster");
  auto& anim = root.addComponent<MonsterOnRoadAnimation>();
  anim.WireAnimator(animator);
  monster.monsterOnRoadAnimation.reset(&anim);

  auto& volume = root.addComponent<engine::Volume>()
                     .asSphere(kMonsterRadius * kind.size, vec3(0, kMonsterRadius * kind.size, 0))
                     .setTrigger(true)
                     .setLayer(MonsterOnRoadLayer());
  monster.monsterCollider.reset(&volume);
  monster.monsterOnRoadUI.reset(&buildHealthDisplay(w, root, 2.1f * kind.size));
  return root;
}

// Two nested spheres: a core of scale 0.28 inside a see-through shell of scale 0.55 with alpha
// 0.45. The core's emission is mixed halfway to white, so a colour channel of 0.2 becomes 0.6 and
// the middle is paler than the shell.
GameObject& buildProjectile(World& w, GameObject* parent, MonsterProjectileType key) {
  const Color c = ui::hex(kElementColours[static_cast<std::size_t>(key) % kElementColours.size()]);
  auto& root = w.create(std::string(EnumToString(key)), parent);
  root.addComponent<MonsterProjectile>();
  engine::Material core;
  core.baseColor = Color(1.0f);
  core.emissive = true;
  core.emission = glm::mix(c, Color(1.0f), 0.5f);
  auto& inner = w.create("Core", &root);
  inner.transform().setLocalScale(vec3(0.28f));
  auto& r1 = inner.addComponent<engine::ModelRenderer>();
  r1.setMesh("sphere", core);
  r1.castShadow = false;
  engine::Material glow;
  glow.baseColor = Color(c.r, c.g, c.b, 0.45f);
  glow.emissive = true;
  glow.emission = c;
  auto& outer = w.create("Glow", &root);
  outer.transform().setLocalScale(vec3(0.55f));
  auto& r2 = outer.addComponent<engine::ModelRenderer>();
  r2.setMesh("sphere", glow);
  r2.castShadow = false;
  return root;
}

// Both components go on the root, because PooledEffect::update looks for the ParticleEffect on its
// own object.
GameObject& buildEffect(World& w, GameObject* parent, std::string_view name, const char* fx, Color tint) {
  auto& root = w.create(std::string(name), parent);
  root.addComponent<PooledEffect>();
  root.addComponent<engine::ParticleEffect>(std::string(fx)).setTint(tint);
  return root;
}

constexpr std::string_view kOwner = "monsters";

// The factory runs after this call has returned, so it keeps its own copy of the object name. fx
// is captured as a bare pointer and must outlive the template; the callers pass string literals.
bool registerEffect(EffectType type, const char* fx, Color tint) {
  const std::string name = "Effect/" + std::string(EnumToString(type));
  const std::string objName(EnumToString(type));
  return World::registerTemplate(
      name,
      [objName, fx, tint](World& w, GameObject* parent) -> GameObject& { return buildEffect(w, parent, objName, fx, tint); },
      kOwner);
}

}  // namespace

// Unlike in buildMonster, a value past the table is not wrapped: it yields 1.
std::int32_t MonsterHealthOf(MonsterOnRoadType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < kMonsterKinds.size() ? kMonsterKinds[i].health : 1;
}

bool RegisterMonsterTemplates() {
  MonsterOnRoadLayer();
  // Results are gathered with &=, which does not short-circuit: one refused name makes the result
  // false, but the remaining templates and the hook are still set up.
  bool ok = true;
  for (std::size_t i = 0; i < EnumCount<MonsterOnRoadType>(); ++i) {
    const auto key = static_cast<MonsterOnRoadType>(i);
    ok &= World::registerTemplate(
        "MonsterOnRoad/" + std::string(EnumToString(key)),
        [key](World& w, GameObject* parent) -> GameObject& { return buildMonster(w, parent, key); }, kOwner);
  }
  for (std::size_t i = 0; i < EnumCount<MonsterProjectileType>(); ++i) {
    const auto key = static_cast<MonsterProjectileType>(i);
    ok &= World::registerTemplate(
        "MonsterProjectile/" + std::string(EnumToString(key)),
        [key](World& w, GameObject* parent) -> GameObject& { return buildProjectile(w, parent, key); }, kOwner);
  }
  ok &= registerEffect(EffectType::EvilDeath, "smoke_puff", ui::hex(0x7e57c2));
  constexpr std::array<EffectType, 6> hits = {EffectType::HitFire,   EffectType::HitFrost, EffectType::HitLightning,
                                              EffectType::HitLiquid, EffectType::HitMagic, EffectType::HitShadow};
  // The colour index for each hit, matched by position: HitMagic is hits[4], so it takes
  // kElementColours[4], 0xec6fd6.
  constexpr std::array<std::size_t, 6> element = {0, 1, 2, 3, 4, 5};
  for (std::size_t i = 0; i < hits.size(); ++i) ok &= registerEffect(hits[i], "hit_spark", ui::hex(kElementColours[element[i]]));
  // The rest of the effect pool's keys: pickups, the runner's death, buffs.
  ok &= registerEffect(EffectType::Death, "explosion", ui::hex(0xffffff));
  ok &= registerEffect(EffectType::EatMoney, "collect", ui::hex(0xffd43b));
  ok &= registerEffect(EffectType::EatKey, "collect", ui::hex(0x74c0fc));
  ok &= registerEffect(EffectType::EatItem, "collect", ui::hex(0xffffff));
  ok &= registerEffect(EffectType::AttributeBonus, "sparks", ui::hex(0xff922b));
  ok &= registerEffect(EffectType::BuffBlue, "power_up", ui::hex(0x4dabf7));
  ok &= registerEffect(EffectType::BuffGreen, "power_up", ui::hex(0x69db7c));
  ok &= registerEffect(EffectType::BuffPurple, "power_up", ui::hex(0xb197fc));
  ok &= registerEffect(EffectType::BuffYellow, "power_up", ui::hex(0xffd43b));

  // The module set-up re-arms monsters through their own road set-up.
  roadSetupHooks().initMonsterOnRoad = [](PoolItem& item) {
    // The monster test comes first, so a monster is armed through InitOnRoad even if it is also a
    // RoadArmable. An item that is neither is left untouched.
    if (auto* m = dynamic_cast<MonsterOnRoad*>(&item)) m->InitOnRoad();
    else if (auto* armable = dynamic_cast<RoadArmable*>(&item)) armable->ArmOnRoad(0.0f);
  };
  return ok;
}

void SpawnPoolEffect(EffectType type, engine::vec3 worldPosition, engine::vec3 localScale) {
  // Without an effect pool in the scene there is simply no effect (no message per shot).
  SingletonEffectPool* pool = nullptr;
  // Instance is called only once a pool is known to exist, either from HasInstance or from a
  // search of the current world.
  if (SingletonEffectPool::HasInstance()) pool = SingletonEffectPool::Instance();
  else if (auto* w = engine::World::current(); w && w->findFirst<SingletonEffectPool>()) pool = SingletonEffectPool::Instance();
  if (!pool) return;
  PoolItem* fx = pool->GetItemFromPool(type);
  if (!fx) return;
  // The effect is placed and scaled before its own GetItemFromPool restarts it, so it does not
  // begin at the spot of its previous use.
  fx->transform().setPosition(worldPosition);
  fx->transform().setLocalScale(localScale);
  fx->GetItemFromPool(nullptr);
}

// ---------------------------------------------------------------- pooled effect

void PooledEffect::GetItemFromPool(engine::GameObject* newParent) {
  // Copies are reused, so the age must start again: one that went back at 3.0 seconds would
  // otherwise be returned on its first update.
  age_ = 0.0f;
  PoolItem::GetItemFromPool(newParent);
}

void PooledEffect::update() {
  if (!IsInUsed()) return;
  age_ += engine::Time::deltaTime();
  // Stopped particles count only after 0.1 seconds: at 0.05 a silent effect stays, at 0.12 it goes
  // back. Without a ParticleEffect, only maxLifetime ends it.
  const auto* fx = gameObject().getComponent<engine::ParticleEffect>();
  // Give it a frame to start before reading "finished".
  if ((age_ > 0.1f && fx && !fx->isPlaying()) || age_ >= maxLifetime) ReturnItemToPool();
}

}  // namespace petloom
