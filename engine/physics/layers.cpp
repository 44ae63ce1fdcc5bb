/*
 * Holds the program-wide table of layer names and translates names to indices and bit masks by
 * scanning it.
 */
#include "engine/physics/layers.h"

#include <array>

#include "engine/log/log.h"

namespace engine {

namespace {
// Built on first use, so code running during static initialisation already finds layer 0 named.
std::array<std::string, Layers::kCount>& names() {
  static std::array<std::string, Layers::kCount> n = [] {
    std::array<std::string, Layers::kCount> a;
    a[0] = "Default";
    return a;
  }();
  return n;
}
}  // namespace

void Layers::define(int index, std::string name) {
  if (index < 0 || index >= kCount || name.empty()) {
    Log::warnf("layers: cannot name layer {} '{}' (index 0..31, non-empty name)", index, name);
    return;
  }
  names()[static_cast<std::size_t>(index)] = std::move(name);
}

int Layers::find(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them. If
  // two layers share a name, the lower index wins.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names()[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

int Layers::index(std::string_view name) {
  int i = find(name);
  if (i >= 0) return i;
  Log::warnf("layers: unknown layer '{}'; using Default", std::string(name));
  return 0;
}

// The view points into the table, so renaming the layer or calling reset can invalidate it.
std::string_view Layers::name(int index) {
  if (index < 0 || index >= kCount) return {};
  return names()[static_cast<std::size_t>(index)];
}

// Layers 2 and 5 give 4 | 32 = 36.
std::uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
  std::uint32_t m = 0;
  for (std::string_view n : list) {
    int i = find(n);
    if (i < 0)
      Log::warnf("layers: unknown layer '{}' in a mask; left out", std::string(n));
    else
      m |= bit(i);
  }
  return m;
}

void Layers::reset() {
  for (auto& n : names()) n.clear();
  names()[0] = "Default";
}

}  // namespace engine
