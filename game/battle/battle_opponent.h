#pragma once
// Who the battle is against, as the scene manager handed it over: a generated pvp
// opponent, a nest's trainer, or a wild pet.
#include <memory>

namespace petloom {

class NestSO;
class PetSO;
struct TrainerSO;

struct BattleOpponent {
  bool pvp = false;
  std::shared_ptr<NestSO> nest;  // a nest's trainer is fought
  std::shared_ptr<PetSO> pet;    // a wild pet is fought
  int arenaIndex = -1;           // -1 in pvp mode

  bool IsTrainer() const { return !pvp && nest && !pet; }
  const TrainerSO* Trainer() const;
  // What the scene manager holds now (a pvp battle when there is none).
  static BattleOpponent FromSceneManager();
};

}  // namespace petloom
