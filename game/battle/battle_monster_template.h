#pragma once
// A battle monster: the pet's own model for the form, posed by the battle monster
// animations, with its hit and fire points and its health bar.
#include <span>
#include <string_view>

#include "engine/scene/world.h"

namespace petloom {

class PetSO;
class PokemonController;
class PokemonGameplay;

// The kind of ranged skill a pet fires (by its element, its id).
const char* BattleSkillKindOf(int petId);
// Every kind BattleSkillKindOf gives.
std::span<const std::string_view> BattleSkillKinds();

// Made inactive under `parent`; the caller activates it.
PokemonController& MakeBattleMonster(engine::World& w, engine::GameObject& parent, PokemonGameplay& gameplay,
                                     const PetSO& pet, int form);

}  // namespace petloom
