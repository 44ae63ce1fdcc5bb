#pragma once
// The effect objects of the battle, made when the store has none idle: the hit spark,
// the death puff, the ball, the damage number and the ranged-attack skills.
#include <functional>
#include <string_view>

#include "engine/scene/world.h"

namespace petloom {

class ObjectPool;
class PokemonBall;
class PokemonGameplay;
class PokemonHealthFx;
class PokemonNormalSkill;
class PokemonSpecialSkill;

inline constexpr std::string_view kHitSparkKey = "Normal_01";
inline constexpr std::string_view kDeathFxKey = "Death_01";

PokemonNormalSkill& MakeShortLivedFx(engine::World& w, engine::GameObject& parent, ObjectPool& pool,
                                     std::string_view key, bool death);
PokemonBall& MakeBall(engine::World& w, engine::GameObject& parent, ObjectPool& pool, PokemonGameplay& gameplay);
PokemonHealthFx& MakeHealthFx(engine::World& w, engine::GameObject& parent, ObjectPool& pool);
// A skill of the named kind ("Skill_01" ...); unknown kinds get the first one's look.
PokemonSpecialSkill& MakeSkill(engine::World& w, engine::GameObject& parent, PokemonGameplay& gameplay,
                               std::string_view kind);

}  // namespace petloom
