#pragma once
// The battle's monsters: each pet form is made once and kept in the scene's store
// under "POKEMON_{id}_{level}" between uses; the two stand points of the sides.
#include <optional>
#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

namespace petloom {

class GameConfigsSO;
class ObjectPool;
class PokemonController;
class PokemonGameplay;

class PokemonPool : public engine::Component {
 public:
  static constexpr std::string_view POKEMON_POOL_REF = "POKEMON_{0}_{1}";

  struct Parts {
    ObjectPool& objectPool;
    PokemonGameplay& gameplay;
    const GameConfigsSO& cfg;
    engine::GameObject& playerTransform;
    engine::GameObject& enemyTransform;
  };
  void Init(const Parts& parts);

  // The stored monster of that pet and level, or a new one (with a warning: the scene
  // makes what its battle needs while it loads); its ID and Level set, activated. None
  // when the catalogue has no such battle form.
  PokemonController* GetPokemonWithID(int id, int level);
  // Deactivates it and stores it under its key.
  void SetPokemon(PokemonController& pokemon);
  engine::vec3 GetPoint(bool isPlayer) const;
  // Makes and stores monsters so that `count` of that pet and level wait in the store.
  void Prewarm(int id, int level, int count);
  engine::GameObject* Point(bool isPlayer) const;

 private:
  std::optional<Parts> parts_;
};

// "POKEMON_{id}_{level}" written into `buf`; the returned text points into it.
std::string_view PokemonPoolKey(char (&buf)[40], int id, int level);

}  // namespace petloom
