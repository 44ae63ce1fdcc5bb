#pragma once
// Names of the game's small enumerations, for logs, the trace and data assets.
// An enumeration opts in by specialising EnumNames<T> with its type name and the
// names of its values 0..N-1 in order (all of ours are contiguous from 0).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace petloom {

template <class T>
struct EnumNames;  // { static constexpr std::string_view typeName; static constexpr std::array names; }

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::typeName;
  EnumNames<T>::names;
};

template <NamedEnum T>
constexpr std::size_t EnumCount() {
  return EnumNames<T>::names.size();
}

// "Unknown" for a value outside the named range.
template <NamedEnum T>
constexpr std::string_view EnumToString(T value) {
  const auto i = static_cast<long long>(value);
  if (i < 0 || i >= static_cast<long long>(EnumNames<T>::names.size())) return "Unknown";
  return EnumNames<T>::names[static_cast<std::size_t>(i)];
}

// Exact, case-sensitive match of a value's name.
template <NamedEnum T>
constexpr std::optional<T> EnumFromString(std::string_view name) {
  for (std::size_t i = 0; i < EnumNames<T>::names.size(); ++i)
    if (EnumNames<T>::names[i] == name) return static_cast<T>(i);
  return std::nullopt;
}

template <NamedEnum T>
constexpr bool EnumInRange(T value) {
  const auto i = static_cast<long long>(value);
  return i >= 0 && i < static_cast<long long>(EnumNames<T>::names.size());
}

}  // namespace petloom
