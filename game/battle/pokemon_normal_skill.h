#pragma once
// A short-lived effect of the battle (the hit spark, the death puff): each time it is
// activated it stays `lifeTime` seconds, then goes back to the store and hides.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/time/scheduler.h"

namespace petloom {

class PokemonNormalSkill : public engine::Component {
 public:
  using Store = std::function<void(PokemonNormalSkill&)>;
  PokemonNormalSkill(std::string id, Store store) : uniqueID(std::move(id)), store_(std::move(store)) {}

  std::string uniqueID = "Normal_01";  // its key in the store
  float lifeTime = 2.0f;

  void onEnable() override;

 private:
  Store store_;
};

}  // namespace petloom
