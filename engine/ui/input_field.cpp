#include "engine/ui/input_field.h"

#include <charconv>

namespace engine {

void InputField::setText(std::string_view s) {
  if (characterLimit > 0 && s.size() > characterLimit) {
    // Cut at a code point boundary.
    std::size_t n = characterLimit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s = s.substr(0, n);
  }
  if (s == text_) return;
  text_.assign(s);
  if (Text* t = display.get()) t->setText(text_);
  onValueChanged.invoke(text_);
}

std::optional<int> InputField::intValue() const {
  std::string_view s = text_;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace engine
