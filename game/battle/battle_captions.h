#pragma once
// Battle texts the code writes itself, in the language the game shows: the player's
// own name on the versus bands and the ranking board, and the matching screen's word
// before its dots. A missing caption reads the English text.
#include <string>
#include <string_view>

namespace petloom {

// "You" in the language shown.
const std::string& PlayerNameText();
// The matching screen's word followed by `dots` dots ("Matching..", "マッチング中..").
void MatchingText(int dots, std::string& out);

}  // namespace petloom
