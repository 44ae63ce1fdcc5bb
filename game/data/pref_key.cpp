/*
 * Joins prefix and identifier into one text, choosing between the inline buffer and the heap by
 * total length.
 */
#include "game/data/pref_key.h"

#include <charconv>
#include <cstring>

namespace petloom {

PrefKey::PrefKey(std::string_view prefix, int id) {
  char digits[12];  // "-2147483648" fits
  const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
  assign(prefix, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

PrefKey::PrefKey(std::string_view prefix, std::string_view id) { assign(prefix, id); }

void PrefKey::assign(std::string_view prefix, std::string_view id) {
  // Exactly 48 characters still fit, since no terminator is stored. On the heap path size_ stays
  // 0, because view() goes by heap_ being non-empty.
  if (prefix.size() + id.size() > kInlineRoom) {
    heap_.reserve(prefix.size() + id.size());
    heap_.append(prefix).append(id);
    return;
  }
  std::memcpy(inline_, prefix.data(), prefix.size());
  std::memcpy(inline_ + prefix.size(), id.data(), id.size());
  size_ = prefix.size() + id.size();
}

}  // namespace petloom
