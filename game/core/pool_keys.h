/*
 * Defines four integer-backed enums and, for each, an EnumNames specialization that holds its type
 * name and a table of value names. The values run from 0 without gaps and each table keeps the
 * same order, so a value doubles as the index of its name. A new value therefore needs its name at
 * the matching place and a larger array size.
 */
#pragma once
// Keys of the effect, monster and interface-effect pools.
#include <cstdint>

#include "game/core/dynamic_object_type.h"
#include "game/core/enum_names.h"

namespace petloom {

enum class EffectType : std::int32_t {
  Death = 0,
  EvilDeath = 1,
  HitFire = 2,
  HitFrost = 3,
  HitLiquid = 4,
  HitLightning = 5,
  HitMagic = 6,
  HitShadow = 7,
  EatMoney = 8,
  EatItem = 9,
  AttributeBonus = 10,
  EatKey = 11,
  BuffBlue = 12,
  BuffGreen = 13,
  BuffPurple = 14,
  BuffYellow = 15,
};

enum class MonsterOnRoadType : std::int32_t {
  Bat1 = 0,
  Bat2 = 1,
  Bat3 = 2,
  Worm1 = 3,
  Worm2 = 4,
  Worm3 = 5,
  Spider1 = 6,
  Spider2 = 7,
  Spider3 = 8,
};

// The order differs from the hit effects above: Lightning is 2 and Liquid 3 here, but HitLiquid is
// 4 and HitLightning 5. Adding 2 to a projectile value would thus swap the effects of these two.
enum class MonsterProjectileType : std::int32_t {
  Fire = 0,
  Frost = 1,
  Lightning = 2,
  Liquid = 3,
  Magic = 4,
  Shadow = 5,
};

enum class UIEffectType : std::int32_t {
  Money = 0,
};

template <>
struct EnumNames<EffectType> {
  static constexpr std::string_view typeName = "EffectType";
  // Index 9 holds "EatItem", the name of EffectType::EatItem = 9.
  static constexpr std::array<std::string_view, 16> names = {
      "Death",    "EvilDeath", "HitFire",        "HitFrost", "HitLiquid", "HitLightning", "HitMagic",   "HitShadow",
      "EatMoney", "EatItem",   "AttributeBonus", "EatKey",   "BuffBlue",  "BuffGreen",    "BuffPurple", "BuffYellow"};
};
static_assert(EnumNamesMatchEnum<EffectType>());
template <>
struct EnumNames<MonsterOnRoadType> {
  static constexpr std::string_view typeName = "MonsterOnRoadType";
  static constexpr std::array<std::string_view, 9> names = {"Bat1",  "Bat2",    "Bat3",    "Worm1",  "Worm2",
                                                            "Worm3", "Spider1", "Spider2", "Spider3"};
};
static_assert(EnumNamesMatchEnum<MonsterOnRoadType>());
template <>
struct EnumNames<MonsterProjectileType> {
  static constexpr std::string_view typeName = "MonsterProjectileType";
  static constexpr std::array<std::string_view, 6> names = {"Fire", "Frost", "Lightning", "Liquid", "Magic", "Shadow"};
};
static_assert(EnumNamesMatchEnum<MonsterProjectileType>());
template <>
struct EnumNames<UIEffectType> {
  static constexpr std::string_view typeName = "UIEffectType";
  static constexpr std::array<std::string_view, 1> names = {"Money"};
};
static_assert(EnumNamesMatchEnum<UIEffectType>());

}  // namespace petloom
