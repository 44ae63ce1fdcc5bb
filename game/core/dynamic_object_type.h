#pragma once
// Keys of the dynamic-object pool and of the objects placed on a level's modules.
// (Its numbering differs from the cart's item kinds: meat is 8 here.)
#include <cstdint>

#include "game/core/enum_names.h"

namespace petloom {

enum class DynamicObjectType : std::int32_t {
  Pillar = 0,
  Magnet = 1,
  Barrier = 2,
  BarrierSpin = 3,
  Barrier2 = 4,
  Money = 5,
  Pig = 6,
  Fish = 7,
  Meat = 8,
  HealthPiece = 9,
  AttackPiece = 10,
  Attach_0 = 11,
  Key = 12,
};

template <>
struct EnumNames<DynamicObjectType> {
  static constexpr std::string_view typeName = "DynamicObjectType";
  static constexpr std::array<std::string_view, 13> names = {
      "Pillar", "Magnet", "Barrier",     "BarrierSpin", "Barrier2", "Money", "Pig",
      "Fish",   "Meat",   "HealthPiece", "AttackPiece", "Attach_0", "Key"};
};
static_assert(EnumNamesMatchEnum<DynamicObjectType>());

}  // namespace petloom
