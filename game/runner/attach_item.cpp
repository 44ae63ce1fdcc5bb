/*
 * Takes a head accessory through two states, an offer on the road and a worn item. Enabling it on
 * the road picks an id, shows its look and spins it; a collision with the cart reparents it to the
 * head and starts a jump, and the landing calls Equip. Init goes straight to the worn state.
 * initOnRoad tells the two apart, and clearing it shuts out both a new offer and a second
 * collision.
 */
#include "game/runner/attach_item.h"

#include "engine/fx/particle_effect.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/data/game_configs_so.h"
#include "game/runner/player_controller.h"

namespace petloom {

engine::GameObject* AttachItem::FirstChild() const { return gameObject().child(0); }

void AttachItem::ShowLook(int id) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]) items[i]->setActive(static_cast<int>(i) == id);
}

void AttachItem::Init(int id, engine::GameObject& parent) {
  initOnRoad = false;
  skinId = id;
  ShowLook(id);
  Equip(parent);
}

// Strips what belongs to the offer (effect, collider, spin, leftover jump) before seating the item
// at the holder's origin. The spin has to be killed before the rotation is reset, or it would go
// on turning the worn item.
void AttachItem::Equip(engine::GameObject& holder) {
  if (auto* f = fx.get()) f->stop(true);
  if (auto* v = pickupCollider.get()) v->setEnabled(false);
  if (engine::GameObject* first = FirstChild()) {
    first->transform().setLocalScale(engine::vec3(1.3f));
    engine::tw::killTarget(first);
    _spin.kill();
    first->transform().setLocalRotation(engine::quat(1, 0, 0, 0));
  }
  jumpSequence_.kill();
  gameObject().setParent(&holder, false);
  transform().setLocalPosition(engine::vec3(0.0f));
  transform().setLocalRotation(engine::quat(1, 0, 0, 0));
}

void AttachItem::onEnable() {
  if (!initOnRoad) return;
  skinId = GameConfigsSO::Instance().GetAttachItem();
  if (skinId < 0) {
    // Nothing left to offer: stay invisible and untouchable.
    ShowLook(-1);
    if (auto* v = pickupCollider.get()) v->setEnabled(false);
    return;
  }
  ShowLook(skinId);
  if (auto* v = pickupCollider.get()) v->setEnabled(true);
  if (auto* f = fx.get()) f->play();
  if (engine::GameObject* first = FirstChild()) {
    first->transform().setLocalScale(engine::vec3(1.5f));
    _spin.kill();
    _spin = engine::tw::rotateLocal(*first, engine::vec3(-360, 0, 0), 5.0f, engine::RotateMode::Beyond360)
                .ease(engine::Ease::Linear)
                .loops(-1, engine::Loop::Yoyo);
  }
}

void AttachItem::OnCollideWithPlayerCart(PlayerController& cart) {
  if (!initOnRoad || skinId < 0) return;
  engine::GameObject* head = &cart.Parts().head;
  initOnRoad = false;
  if (auto* f = fx.get()) f->stop(true);
  if (auto* v = pickupCollider.get()) v->setEnabled(false);
  gameObject().setParent(head, true);
  jumpSequence_.kill();
  engine::Ref<engine::GameObject> headRef(head);
  // The landing goes through the handle, so Equip is skipped when the head no longer resolves.
  jumpSequence_ = engine::tw::jump(gameObject(), engine::vec3(0.0f), 6.0f, 1, 0.3f, true).onComplete([this, headRef] {
    if (auto* h = headRef.get()) Equip(*h);
  });
  cart.WearAttachItem(*this);
}

void AttachItem::onDestroy() {
  jumpSequence_.kill();
  _spin.kill();
  PoolItem::onDestroy();
}

}  // namespace petloom
