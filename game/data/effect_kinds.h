#pragma once
// Pool keys used by the catalogue records, and the fighter's attack kind.
#include <cstdint>

#include "game/core/enum_names.h"
#include "game/core/pool_keys.h"

namespace petloom {

enum class MonsterAttackRageType : std::int32_t { Melee = 0, Range = 1 };

template <>
struct EnumNames<MonsterAttackRageType> {
  static constexpr std::string_view typeName = "MonsterAttackRageType";
  static constexpr std::array<std::string_view, 2> names = {"Melee", "Range"};
};
static_assert(EnumNamesMatchEnum<MonsterAttackRageType>());

}  // namespace petloom
