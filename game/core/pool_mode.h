#pragma once
// What a key's pool does when every copy is out.
#include <cstdint>

#include "game/core/enum_names.h"

namespace petloom {

enum class PoolMode : std::int32_t {
  Permanent = 0,  // hand out nothing
  Expand = 1,     // create one more copy, keep it for good
  Recycle = 2,    // take back the copy that has been out longest
};

template <>
struct EnumNames<PoolMode> {
  static constexpr std::string_view typeName = "PoolMode";
  static constexpr std::array<std::string_view, 3> names = {"Permanent", "Expand", "Recycle"};
};
static_assert(EnumNamesMatchEnum<PoolMode>());

}  // namespace petloom
