#pragma once
// The 32 named layers shared by rendering and contacts. Layer 0 is "Default";
// the game names the others at start-up with define().
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

  // Names layer i (0..31); an out-of-range index or empty name logs and is ignored.
  static void define(int index, std::string name);
  // Index of a named layer; an unknown name logs and gives 0 (Default).
  static int index(std::string_view name);
  // Index of a named layer, or -1 without a message.
  static int find(std::string_view name);
  // The name of layer i, empty when unnamed or out of range.
  static std::string_view name(int index);
  // Bits of the named layers; unknown names log and add nothing.
  static std::uint32_t mask(std::initializer_list<std::string_view> names);
  static std::uint32_t bit(int index) { return index >= 0 && index < kCount ? 1u << index : 0u; }
  // Back to only "Default" (tests).
  static void reset();
};

}  // namespace engine
