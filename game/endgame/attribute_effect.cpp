/*
 * Runs one pooled gain label. Init fills in the text and icon, taking the copy from the pool
 * starts a linear rise, and the end of that rise gives the copy back. Returning and destroying
 * both kill the tween first, so an old rise cannot move a copy that has gone back.
 */
#include "game/endgame/attribute_effect.h"

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace petloom {

void AttributeEffect::Connect(const Links& links) {
  text_.reset(links.attributeText);
  image_.reset(links.attributeImage);
  lifeTime_ = links.lifeTime > 0.0f ? links.lifeTime : 1.2f;
}

void AttributeEffect::Init(std::string_view attrbuteText, engine::TextureId attributeSprite) {
  if (auto* t = text_.get()) t->setText(attrbuteText);
  if (auto* img = image_.get()) img->texture = attributeSprite;
}

void AttributeEffect::GetItemFromPool(engine::GameObject* newParent) {
  // Read before the base call, which may change it; a copy already in use keeps its running rise.
  const bool wasIdle = !IsInUsed();
  PoolItem::GetItemFromPool(newParent);
  if (!wasIdle) return;
  rise_.kill();
  // Fixed once, after the base call: a label at y 2 rises to y 6.
  const engine::vec3 to = gameObject().transform().position() + engine::vec3(0.0f, RISE, 0.0f);
  engine::Ref<AttributeEffect> self(this);
  rise_ = engine::tw::move(gameObject(), to, lifeTime_).ease(engine::Ease::Linear).onComplete([self] {
    if (auto* e = self.get()) e->ReturnItemToPool();
  });
}

void AttributeEffect::ReturnItemToPool() {
  rise_.kill();
  PoolItem::ReturnItemToPool();
}

void AttributeEffect::lateUpdate() {
  if (const engine::Camera* cam = engine::Camera::main())
    gameObject().transform().setRotation(cam->gameObject().transform().rotation());
}

void AttributeEffect::onDestroy() {
  rise_.kill();
  PoolItem::onDestroy();
}

}  // namespace petloom
