#include "game/endgame/attribute_effect.h"

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace petloom {

void AttributeEffect::Connect(const Links& links) {
  _text.reset(links.attributeText);
  _image.reset(links.attributeImage);
  _lifeTime = links.lifeTime > 0.0f ? links.lifeTime : 1.2f;
}

void AttributeEffect::Init(std::string_view attrbuteText, engine::TextureId attributeSprite) {
  if (auto* t = _text.get()) t->setText(attrbuteText);
  if (auto* img = _image.get()) img->texture = attributeSprite;
}

void AttributeEffect::GetItemFromPool(engine::GameObject* newParent) {
  const bool wasIdle = !IsInUsed();
  PoolItem::GetItemFromPool(newParent);
  if (!wasIdle) return;
  _rise.kill();
  const engine::vec3 to = gameObject().transform().position() + engine::vec3(0.0f, RISE, 0.0f);
  engine::Ref<AttributeEffect> self(this);
  _rise = engine::tw::move(gameObject(), to, _lifeTime).ease(engine::Ease::Linear).onComplete([self] {
    if (auto* e = self.get()) e->ReturnItemToPool();
  });
}

void AttributeEffect::ReturnItemToPool() {
  _rise.kill();
  PoolItem::ReturnItemToPool();
}

void AttributeEffect::lateUpdate() {
  if (const engine::Camera* cam = engine::Camera::main())
    gameObject().transform().setRotation(cam->gameObject().transform().rotation());
}

void AttributeEffect::onDestroy() {
  _rise.kill();
  PoolItem::onDestroy();
}

}  // namespace petloom
