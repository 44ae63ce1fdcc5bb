#pragma once
// The in-game screen of the battle: the enemy queue at the top, the card row for
// sending monsters in, the attack panel with its timing bar and the triple-damage
// button, the enemy's wait panel and the Home button.
//
// The triple-damage button is free once (the stored HasTutX3Damage), afterwards a
// rewarded advert; it cannot start an attack while one is live. When no advert is
// ready the button shows as unavailable and nothing happens.
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"

namespace engine {
class Button;
class GameObject;
class RectNode;
}  // namespace engine

namespace petloom {

class BattleExit;
class GameConfigsSO;
class ObjectPool;
class PokemonEnemyPanel;
class PokemonGameplay;
class PokemonSelectionGUI;
class PokemonTickFrame;

class PokemonIngameScreen : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    ObjectPool& objectPool;
    BattleExit& exits;
    const GameConfigsSO& cfg;
    engine::GameObject& selectionPanel;
    engine::GameObject& attackPanel;
    engine::GameObject& waitPanel;
    engine::GameObject& selectionTransform;  // parent of the cards
    PokemonTickFrame& pokemonTickFrame;
    PokemonEnemyPanel& pokemonEnemyPanel;
    engine::GameObject& adsBtn;  // the two faces of the triple-damage button
    engine::GameObject& freeBtn;
    engine::Button& specialButton;
  };
  void Init(const Parts& parts);

  void onEnable() override;

  void ShowWaitPanel();
  void HideWaitPanel();
  void OnRevived();
  void ShowAttackPanel();
  void HideAttackPanel();
  void ForceHideAttackPanel();
  void ShowSelectionPanel();
  void HideSelectionPanel();
  void SetPokemonToFail(int id);
  PokemonSelectionGUI* GetSelection(int id) const;
  bool HasPokemon() const;
  void OnClick_Attack();
  void OnClick_SpecialAttack();
  void OnClick_Home();

  // A card was pressed: its monster goes in.
  void SendIn(PokemonSelectionGUI& card);

  const GameConfigsSO& Config() const { return parts_->cfg; }
  PokemonEnemyPanel& EnemyPanel() const { return parts_->pokemonEnemyPanel; }
  const std::vector<PokemonSelectionGUI*>& Selections() const { return selections_; }
  bool AttackPanelUp() const;
  bool AttackButtonsShown() const;
  bool SelectionPanelUp() const;
  bool RewardUnavailableShown() const { return rewardUnavailable_; }

 private:
  void SpecialAttack();
  void SlideUp(engine::GameObject& panel);
  std::optional<Parts> parts_;
  std::vector<PokemonSelectionGUI*> selections_;
  bool made_ = false;
  bool rewardUnavailable_ = false;
  engine::CallHandle attackShowCall_, attackHideCall_;
};

}  // namespace petloom
