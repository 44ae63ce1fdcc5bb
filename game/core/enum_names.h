#pragma once
// Names of the game's small enumerations, for logs, the trace and data assets.
// An enumeration opts in by specialising EnumNames<T> with its type name and the
// names of its values 0..N-1 in order (all of ours are contiguous from 0). Each list is
// followed by static_assert(EnumNamesMatchEnum<T>()), so a value added to the enumeration
// without its name (or a list padded with empty names) does not compile.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace petloom {

template <class T>
struct EnumNames;  // { static constexpr std::string_view typeName; static constexpr std::array names; }

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::typeName;
  EnumNames<T>::names;
};

namespace detail {
// True when V is one of its enumeration's declared values: the compiler spells a declared
// value by its name in the function's signature and any other as a cast, "(Kind)13".
template <auto V>
constexpr bool IsDeclaredEnumValue() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::size_t at = signature.find("V = ");
  return at != std::string_view::npos && at + 4 < signature.size() && signature[at + 4] != '(';
}
template <class T, std::size_t... I>
constexpr bool AllDeclared(std::index_sequence<I...>) {
  return (IsDeclaredEnumValue<static_cast<T>(I)>() && ...);
}
}  // namespace detail

// The list names exactly the enumeration's values: 0..N-1 are declared, N is not, and no
// name is empty.
template <NamedEnum T>
constexpr bool EnumNamesMatchEnum() {
  constexpr std::size_t n = EnumNames<T>::names.size();
  for (std::size_t i = 0; i < n; ++i)
    if (EnumNames<T>::names[i].size() == 0) return false;
  return detail::AllDeclared<T>(std::make_index_sequence<n>{}) && !detail::IsDeclaredEnumValue<static_cast<T>(n)>();
}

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
