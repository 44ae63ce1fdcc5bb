#pragma once
// The runner's visual effects: each is an object shown or hidden; the one-shot ones
// restart (hidden, then shown, so their particles replay).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class GameObject;
}

namespace petloom {

class PlayerCartEffect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> stunEffect;
  engine::Ref<engine::GameObject> magnetizeEffect;
  engine::Ref<engine::GameObject> boostedSmokeEffect;
  engine::Ref<engine::GameObject> normalRunEffect;
  engine::Ref<engine::GameObject> hitEffect;
  engine::Ref<engine::GameObject> collectItemEffect;
  engine::Ref<engine::GameObject> deathEffect;

  void SetStunEffect(bool on) { Show(stunEffect, on); }
  void SetMagnetizeEffect(bool on) { Show(magnetizeEffect, on); }
  void SetBoostedSmoke(bool on) { Show(boostedSmokeEffect, on); }
  void SetNormalRunEffect(bool on) { Show(normalRunEffect, on); }
  void ActiveHitEffect() { Restart(hitEffect); }
  void ActiveDeathEffect() { Restart(deathEffect); }
  void ActiveCollectEffect() { Restart(collectItemEffect); }
  void DisableDeathEffect() { Show(deathEffect, false); }

 private:
  static void Show(const engine::Ref<engine::GameObject>& fx, bool on);
  static void Restart(const engine::Ref<engine::GameObject>& fx);
};

}  // namespace petloom
