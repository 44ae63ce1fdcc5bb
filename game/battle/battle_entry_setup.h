#pragma once
// The battle's way in from the main screen: the battle button beside the counters and
// the pvp matching screen it opens.
#include "engine/scene/world.h"

namespace petloom {

class PokemonMatchingScreen;

struct BattleEntry {
  engine::GameObject* battleButton = nullptr;
  PokemonMatchingScreen* matching = nullptr;
};

// Builds both on their own canvas of the main scene.
BattleEntry BuildBattleEntry(engine::World& w, engine::GameObject* parent);

}  // namespace petloom
