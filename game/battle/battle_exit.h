#pragma once
// The ways out of a battle. The first press of any exit (a claim, home, replay, the
// pvp buttons, No Thanks) disables every exit button, so a second press during the
// advert window cannot pay or unload twice; when the advert it asked for is not
// there, the exits are enabled again.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
}

namespace petloom {

class BattleExit : public engine::Component {
 public:
  void AddButton(engine::Button& b);
  // True once: the exits are closed from now on. False while an exit is under way.
  bool TryBegin();
  // The exit did not go ahead (no advert): the buttons work again.
  void Cancel();
  bool Begun() const { return begun_; }

  // Sets the outcome and asks the scene manager to unload the battle (or reload it).
  static void Unload(std::uint8_t battleStatus);
  static void Reload();

 private:
  void SetButtons(bool on);
  std::vector<engine::Ref<engine::Button>> buttons_;
  bool begun_ = false;
};

// Money paid by a battle screen after a plain exit (an interstitial or none).
void PayBattleCoins(int coins);
// Every grant after a rewarded advert (and the free first multiplied claim) goes through here.
void grantAfterReward(int coins);

}  // namespace petloom
