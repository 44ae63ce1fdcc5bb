/*
 * Plays pickup pops from two rings of six copies, one with coin looks and one with key looks,
 * built inactive in awake. Ensure finds or makes the component and keeps it in a shared handle
 * that Play reads, so without an earlier Ensure no look appears. Start takes the ring's next copy,
 * restarts its tweens, and fires the copy's own burst only when the scene's pool gave no effect.
 */
#include "game/runner/road_items/road_pickup_effects.h"

#include <string>

#include "engine/fx/particle_effect.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/builders.h"
#include "game/core/object_pools.h"

namespace petloom {
namespace {

engine::Ref<RoadPickupEffects>& instance() {
  static engine::Ref<RoadPickupEffects> ref;
  return ref;
}

// The scene's pooled effect of that kind placed at pos; false when there is none.
bool playPooled(EffectType kind, engine::vec3 pos) {
  if (!SingletonEffectPool::HasInstance()) return false;
  PoolItem* fx = SingletonEffectPool::Instance()->GetItemFromPool(kind);
  if (!fx) return false;
  fx->GetItemFromPool(nullptr);
  fx->transform().setPosition(pos);
  return true;
}

}  // namespace

RoadPickupEffects* RoadPickupEffects::Current() { return instance().get(); }

RoadPickupEffects* RoadPickupEffects::Ensure(engine::World& world) {
  // A component belonging to another world is not reused; the handle moves to the one made below.
  if (RoadPickupEffects* fx = instance().get(); fx && &fx->gameObject().world() == &world) return fx;
  auto& obj = world.create("RoadPickupEffects");
  auto& fx = obj.addComponent<RoadPickupEffects>();
  instance().reset(&fx);
  return &fx;
}

void RoadPickupEffects::Play(EffectType kind, engine::vec3 worldPos) {
  RoadPickupEffects* fx = Current();
  // The pool is tried before the null check, so a pooled effect can still play when no component
  // exists.
  const bool pooled = playPooled(kind, worldPos);
  if (!fx) return;
  fx->Start(kind == EffectType::EatKey ? fx->keys_ : fx->coins_, worldPos, !pooled);
}

void RoadPickupEffects::awake() {
  Build(coins_, "coin", "collect", 1.0f);
  Build(keys_, "key", "unlock", 0.9f);
}

void RoadPickupEffects::onDestroy() {
  for (Ring* ring : {&coins_, &keys_})
    for (Pop& p : ring->pops) {
      p.rise.kill();
      p.shrink.kill();
      p.spin.kill();
    }
  // Ensure may already have pointed the handle at another world's component, so it is cleared only
  // if it still names this one.
  if (instance().get() == this) instance().reset();
}

void RoadPickupEffects::Build(Ring& ring, const char* lookModel, const char* burstName, float lookScale) {
  engine::World& w = gameObject().world();
  for (int i = 0; i < kCopies; ++i) {
    Pop& p = ring.pops[static_cast<std::size_t>(i)];
    p.root = &w.create(std::string(lookModel) + "Pop", &gameObject());
    p.look = &w.create("Look", p.root);
    p.scale = lookScale;
    p.look->transform().setLocalScale(engine::vec3(lookScale));
    p.look->addComponent<engine::ModelRenderer>().setModel(lookModel);
    auto& burstObj = w.create("Burst", p.root);
    burstObj.transform().setLocalPosition(engine::vec3(0, 0.5f, 0));
    p.burst = &burstObj.addComponent<engine::ParticleEffect>(std::string(burstName));
    p.burst->setPlayOnEnable(false);
    p.root->setActive(false);
  }
}

void RoadPickupEffects::Start(Ring& ring, engine::vec3 worldPos, bool burst) {
  Pop& p = ring.pops[static_cast<std::size_t>(ring.next)];
  // The index runs 0 to 5 and wraps, so a seventh pop takes copy 0 again, which is why its old
  // tweens are killed first.
  ring.next = (ring.next + 1) % kCopies;
  ++played_;
  p.rise.kill();
  p.shrink.kill();
  p.spin.kill();
  p.root->transform().setPosition(worldPos);
  p.root->setActive(true);
  p.look->setActive(true);
  const float s = p.scale;
  p.look->transform().setLocalPosition(engine::vec3(0.0f));
  // The look starts enlarged, at 1.17 for a key's 0.9, and shrinks to nothing from there.
  p.look->transform().setLocalScale(engine::vec3(s * 1.3f));
  p.rise = engine::tw::moveLocalAxis(*p.look, 1, kPopRise, kPopTime).ease(engine::Ease::OutQuad);
  p.spin = engine::tw::rotateBy(*p.look, engine::vec3(0, 540, 0), kPopTime).ease(engine::Ease::Linear);
  engine::GameObject* look = p.look;
  p.shrink = engine::tw::scale(*p.look, 0.0f, kPopTime).ease(engine::Ease::InCubic).onComplete([look, s] {
    // Only the look is hidden, not the root, so the burst beside it can go on after the 0.4 s pop.
    look->setActive(false);
    look->transform().setLocalScale(engine::vec3(s));
  });
  if (burst) p.burst->restart();
}

}  // namespace petloom
