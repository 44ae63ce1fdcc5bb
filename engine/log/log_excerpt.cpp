#include "engine/log/log_excerpt.h"

#include <fmt/format.h>

namespace engine {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the longest prefix of at most `maxBytes` that ends on a character boundary.
std::size_t cutAt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t n = maxBytes;
  // Step back over continuation bytes (at most three in UTF-8) to the lead byte of the cut character.
  for (int back = 0; back < 3 && n > 0 && isContinuation(static_cast<unsigned char>(text[n])); ++back) --n;
  if (isContinuation(static_cast<unsigned char>(text[n]))) n = maxBytes;  // not UTF-8: cut where asked
  return n;
}

std::string lengthNote(std::size_t size) { return fmt::format("\u2026({} bytes)", size); }

}  // namespace

std::string logExcerpt(std::string_view text, std::size_t maxBytes) {
  const std::size_t n = cutAt(text, maxBytes);
  if (n == text.size()) return std::string(text);
  return std::string(text.substr(0, n)) + lengthNote(text.size());
}

std::string logQuoted(std::string_view value, std::size_t maxBytes) {
  const std::size_t n = cutAt(value, maxBytes);
  std::string out = "\"";
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) out += fmt::format("\\x{:02x}", c);
    else out += static_cast<char>(c);
  }
  out += '"';
  if (n < value.size()) out += lengthNote(value.size());
  return out;
}

}  // namespace engine
