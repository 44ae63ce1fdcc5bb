#pragma once
// A battle asked for on the command line: "pvp", "trainer:ID" or "wild:PET".
#include <optional>
#include <string>
#include <string_view>

namespace petloom {

struct BattleRequest {
  enum class Kind { Pvp, Trainer, Wild };
  Kind kind = Kind::Pvp;
  int id = 0;
  std::string text;  // as given, for the bot's lines
};

// None when the text is not one of the three forms.
std::optional<BattleRequest> ParseBattleRequest(std::string_view text);

}  // namespace petloom
