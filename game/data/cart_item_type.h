#pragma once
// Kinds of the items stacked on the cart. Save files store the integer value;
// content files use the names.
#include <cstdint>
#include <optional>

#include "game/core/enum_names.h"

namespace petloom {

enum class CartItemType : std::int32_t { Meat = 0, Pig = 1, Fish = 2, HealthPiece = 3, AttackPiece = 4 };

template <>
struct EnumNames<CartItemType> {
  static constexpr std::string_view typeName = "CartItemType";
  static constexpr std::array<std::string_view, 5> names = {"Meat", "Pig", "Fish", "HealthPiece", "AttackPiece"};
};
static_assert(EnumNamesMatchEnum<CartItemType>());

inline std::optional<CartItemType> CartItemTypeFromInt(long long value) {
  if (value < 0 || value >= static_cast<long long>(EnumCount<CartItemType>())) return std::nullopt;
  return static_cast<CartItemType>(value);
}

inline bool IsFood(CartItemType t) {
  return t == CartItemType::Meat || t == CartItemType::Pig || t == CartItemType::Fish;
}

}  // namespace petloom
