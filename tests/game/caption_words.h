#pragma once
// For tests that walk a screen's texts: whether a fixed text carries a word a player
// reads (and so must be a caption), as opposed to numbers, signs and inline icons.
#include <cctype>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"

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

// A text on screen is either a caption with a text in every language (its key added to
// `keys`) or a fixed text without a word in it.
inline void expectCaptionOrNoWord(const engine::Text& text, std::set<std::string>& keys) {
  auto* caption = text.gameObject().getComponent<petloom::LocalizationText>();
  if (!caption) {
    EXPECT_FALSE(hasWord(text.text)) << "a fixed text that is no caption: \"" << text.text << "\"";
    return;
  }
  ASSERT_NE(caption->textData, nullptr);
  const petloom::LocalizationData& data = *caption->textData;
  ASSERT_FALSE(data.key.empty()) << "its caption file is missing";
  keys.insert(data.key);
  for (const auto& field : petloom::kLocalizationFields)
    EXPECT_FALSE((data.*field.member).empty()) << data.key << " has no " << field.name << " text";
}

}  // namespace caption_test
