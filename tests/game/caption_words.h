#pragma once
// For tests that walk a screen's texts: whether a fixed text carries a word a player
// reads (and so must be a caption), as opposed to numbers, signs and inline icons.
#include <cctype>
#include <string>

namespace caption_test {

// Without its inline tags ("<sprite=0>", "<color=...>"), a text with two ASCII letters
// in a row has a word in it.
inline bool hasWord(const std::string& s) {
  std::string plain;
  bool inTag = false;
  for (char ch : s) {
    if (ch == '<') inTag = true;
    else if (ch == '>') inTag = false;
    else if (!inTag) plain += ch;
  }
  for (std::size_t i = 0; i + 1 < plain.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(plain[i])) && std::isalpha(static_cast<unsigned char>(plain[i + 1])))
      return true;
  return false;
}

}  // namespace caption_test
