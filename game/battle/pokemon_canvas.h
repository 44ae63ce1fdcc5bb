#pragma once
// The battle's interface root: switches between the versus, in-game and end screens
// and answers what the battle asks of its screens.
#include <optional>

#include "engine/scene/component.h"
#include "game/battle/battle_screens.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace petloom {

class BadgesController;
class PokemonEndgameScreen;
class PokemonIngameScreen;
class PokemonVersusScreen;

class PokemonCanvas : public engine::Component, public BattleScreens {
 public:
  struct Parts {
    PokemonIngameScreen& ingameScreen;
    PokemonEndgameScreen& endgameScreen;
    PokemonVersusScreen& versusScreen;
    engine::GameObject& badgeScreen;
    BadgesController& badgesController;  // on badgeScreen
    engine::CanvasGroup& canvasGroup;
  };
  void Init(const Parts& parts);

  void ShowIngameScreen();
  void TurnCanvas();

  // BattleScreens
  void ShowVersusScreen() override;
  void ShowAttackPanel() override;
  void HideAttackPanel() override;
  void ShowSelectionPanel() override;
  void ShowWaitPanel() override;
  void HideWaitPanel() override;
  void DequeueEnemy() override;
  bool HasPokemon() const override;
  void ShowRevivedScreen() override;
  void ShowEndgameScreen(bool win) override;
  // Opens the award ceremony of the badge screen; its close runs onClosed.
  void ShowBadge(int badgeID, std::function<void()> onClosed) override;

  int BadgesShown() const { return badgesShown_; }

 private:
  std::optional<Parts> parts_;
  int badgesShown_ = 0;
};

}  // namespace petloom
