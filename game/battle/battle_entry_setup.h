#pragma once
// The battle's way in from the main screen: the pvp matching screen, opened by the
// main HUD's battle button (OpenMatching).
#include "engine/scene/world.h"

namespace petloom {

class PokemonMatchingScreen;

struct BattleEntry {
  PokemonMatchingScreen* matching = nullptr;
};

// Builds the screen on its own canvas of the main scene, hidden.
BattleEntry BuildBattleEntry(engine::World& w, engine::GameObject* parent);
// Opens the matching screen (it searches while open); nothing when it is already open or gone.
void OpenMatching(PokemonMatchingScreen* matching);

}  // namespace petloom
