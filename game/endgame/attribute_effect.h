#pragma once
// The floating gain label over a nest ("+12" with an attack or heart icon). A pooled
// copy: when taken from its pool it rises 4 units over lifeTime seconds and then
// gives itself back; every frame it turns to the main camera's rotation.
#include <string_view>

#include "engine/render/material.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/core/pool_item.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace petloom {

class AttributeEffect : public PoolItem {
 public:
  static constexpr float RISE = 4.0f;
  struct Links {
    engine::Text* attributeText = nullptr;
    engine::Image* attributeImage = nullptr;
    float lifeTime = 1.2f;
  };
  void Connect(const Links& links);
  void Init(std::string_view attrbuteText, engine::TextureId attributeSprite);

  void GetItemFromPool(engine::GameObject* newParent = nullptr) override;
  void ReturnItemToPool() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::Image> image_;
  float lifeTime_ = 1.2f;
  engine::Tween rise_;
};

}  // namespace petloom
