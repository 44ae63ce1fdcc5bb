/*
 * Joins random syllables, sometimes adds a number, then capitalises the first letter. Each step
 * draws from the given generator, so changing the order or number of draws changes the names a
 * seed produces.
 */
#include "engine/device/name_generator.h"

#include <array>
#include <string_view>

namespace engine {
namespace {

constexpr std::array<std::string_view, 40> kSyllables = {
    "ka", "ri", "mo", "zen", "lu", "ta", "vi", "no", "sha", "ro", "mi", "ba", "dar", "lin",
    "tor", "sa", "fi", "go", "ra", "ne", "jo", "ma", "ki", "yo", "pe", "xa", "bel", "kor",
    "ith", "el", "an", "ve", "su", "da", "len", "ho", "qui", "ny", "tek", "om"};

constexpr size_t kMaxLength = 12;

}  // namespace

void generatePlayerName(Rng& rng, std::string& out) {
  out.clear();
  const int syllables = rng.range(2, 4);
  for (int i = 0; i < syllables; ++i) {
    const std::string_view s = kSyllables[rng.below(static_cast<std::uint32_t>(kSyllables.size()))];
    // Leaves room for the two digits that may follow.
    if (out.size() + s.size() > kMaxLength - 2) break;
    out += s;
  }
  if (rng.chance(0.3f)) {
    // The upper end is exclusive, so this is 10 to 99.
    const int number = rng.range(10, 100);
    out += static_cast<char>('0' + number / 10);
    out += static_cast<char>('0' + number % 10);
  }
  // The first syllable always fits, so there is a lower-case letter here.
  out[0] = static_cast<char>(out[0] - 'a' + 'A');
}

std::string generatePlayerName(Rng& rng) {
  std::string out;
  generatePlayerName(rng, out);
  return out;
}

}  // namespace engine
