#pragma once
// A preference key made of a fixed prefix and an identifier ("ITEM_SKIN_" + 3 is
// "ITEM_SKIN_3", a negative number keeping its minus sign; "nest_unlock_" + "land1_b").
// The text is held inside the object, so building a key to read a value every frame
// allocates nothing; a key too long for that room (a long nest identifier) is held on
// the heap instead, with the same text.
#include <cstddef>
#include <string>
#include <string_view>

namespace petloom {

class PrefKey {
 public:
  PrefKey(std::string_view prefix, int id);
  PrefKey(std::string_view prefix, std::string_view id);

  std::string_view view() const { return heap_.empty() ? std::string_view(inline_, size_) : heap_; }
  operator std::string_view() const { return view(); }

 private:
  void assign(std::string_view prefix, std::string_view id);

  static constexpr std::size_t kInlineRoom = 48;
  char inline_[kInlineRoom];
  std::size_t size_ = 0;
  std::string heap_;  // only for keys longer than kInlineRoom
};

}  // namespace petloom
