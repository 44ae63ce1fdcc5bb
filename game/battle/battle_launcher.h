#pragma once
// Opens a battle from the main scene: a pvp battle through the matching screen, a
// nest trainer's or a wild pet's battle straight away. Used by the command line's
// --battle and by the bot between its battles. A trainer or pet that is not in the
// catalogue is reported and a pvp battle is opened instead.
#include <optional>

#include "engine/scene/component.h"
#include "game/battle/battle_request.h"

namespace petloom {

class PokemonMatchingScreen;

class BattleLauncher : public engine::Component {
 public:
  struct Parts {
    PokemonMatchingScreen& matching;
    BattleRequest request;
    bool openAtStart = true;
  };
  void Init(const Parts& parts);

  void start() override;
  // False while a battle is up (or no scene manager runs).
  bool OpenBattle();
  const BattleRequest& Request() const { return parts_->request; }

 private:
  std::optional<Parts> parts_;
};

}  // namespace petloom
