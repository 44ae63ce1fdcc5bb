#pragma once
// A wearable head accessory: offered on the road (the lowest attach item not yet
// collected, spinning and sparkling), or worn on the runner's head.
#include <vector>

#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/core/pool_item.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class GameObject;
class ParticleEffect;
class Volume;
}  // namespace engine

namespace petloom {

class AttachItem : public PoolItem, public IPlayerCartInteracable {
 public:
  std::vector<engine::GameObject*> items;  // one look per attach-item id, under the first child
  engine::Ref<engine::ParticleEffect> fx;
  engine::Ref<engine::Volume> pickupCollider;
  bool initOnRoad = true;
  int skinId = -1;

  void Init(int id, engine::GameObject& parent);
  void Equip(engine::GameObject& holder);
  // Shows look `id` only (none for an id outside the looks).
  void ShowLook(int id);

  void OnCollideWithPlayerCart(PlayerController& cart) override;
  void onEnable() override;
  void onDestroy() override;

 private:
  engine::GameObject* FirstChild() const;
  engine::Tween jumpSequence_;
  engine::Tween _spin;
};

}  // namespace petloom
