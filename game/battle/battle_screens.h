#pragma once
// What the battle asks of its screens. The battle's canvas answers these; tests may
// answer them with a recorder.
#include <functional>

namespace petloom {

class BattleScreens {
 public:
  virtual ~BattleScreens() = default;
  virtual void ShowVersusScreen() = 0;
  virtual void ShowAttackPanel() = 0;
  virtual void HideAttackPanel() = 0;
  virtual void ShowSelectionPanel() = 0;
  virtual void ShowWaitPanel() = 0;
  virtual void HideWaitPanel() = 0;
  // The enemy sent a monster in: the queue display moves on.
  virtual void DequeueEnemy() = 0;
  // The player has a monster not yet sent out (a card still alive).
  virtual bool HasPokemon() const = 0;
  // After a revive: the in-game screen with its attack and selection panels hidden.
  virtual void ShowRevivedScreen() = 0;
  virtual void ShowEndgameScreen(bool win) = 0;
  // The badge won by beating a nest trainer; `onClosed` runs when it closes.
  virtual void ShowBadge(int badgeID, std::function<void()> onClosed) = 0;
};

}  // namespace petloom
