#pragma once
// The choice panel of the versus screen: one card per unlocked pet with a battle form,
// five line-up places, the counter "(n/5)" and Fight (shown once a pet is chosen).
// The last choice is restored from the stored places CACHED_SLOT_0..4 in place order,
// each pet into the first free place, so a gap closes up; the stored places are then
// rewritten to what the panel shows. Stored entries that name no card (a pet not
// owned, not in the catalogue, or a negative place) are dropped with a warning.
#include <array>
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class World;
}  // namespace engine

namespace petloom {

class GameConfigsSO;
class PokemonChoosePanel;

// A card of a pet that may be chosen.
class PokemonSelectionChooseGUI : public engine::Component {
 public:
  struct Parts {
    PokemonChoosePanel& panel;
    engine::Image& background;
    engine::Image& icon;
    engine::Text& letter;
    engine::GameObject& selectedObj;
    engine::Text& attackText;
    engine::Text& healthText;
    engine::GameObject& tut;
  };
  explicit PokemonSelectionChooseGUI(const Parts& parts) : parts_(parts) {}
  int id = 0, level = 0;
  void Show(int _id);
  void SetSelected(bool selected);
  bool Selected() const;
  void ShowTut();
  void HideTut();
  bool TutShown() const;
  void OnClick_Selected();

 private:
  Parts parts_;
};

// A line-up place.
class PokemonSelectedGUI : public engine::Component {
 public:
  struct Parts {
    PokemonChoosePanel& panel;
    engine::Image& background;
    engine::Image& icon;
    engine::Text& letter;
  };
  explicit PokemonSelectedGUI(const Parts& parts) : parts_(parts) {}
  int id = -1, level = 0;
  void Show(int _id);
  void Hide();
  bool Taken() const;
  void OnClick_Select();

 private:
  Parts parts_;
};

class PokemonChoosePanel : public engine::Component {
 public:
  static constexpr int kPlaces = 5;
  struct Parts {
    const GameConfigsSO& cfg;
    engine::GameObject& chooseParent;  // parent of the cards
    engine::Text& monsterCounterTxt;
    engine::GameObject& fightBtn;
    engine::GameObject& fightTut;
    std::array<PokemonSelectedGUI*, kPlaces> pokemonSelecteds;
  };
  void Init(const Parts& parts);

  void onEnable() override;
  void SelectMonster(int id);
  void UnselectMonster(int id);
  const std::vector<int>& selectedIds() const { return selectedIds_; }
  const std::vector<PokemonSelectionChooseGUI*>& Cards() const { return cards_; }
  PokemonSelectedGUI* Place(int i) const;
  const GameConfigsSO& Config() const { return parts_->cfg; }

 private:
  PokemonSelectionChooseGUI* CardOf(int id) const;
  void UpdateCounter();
  void FightHint();
  std::optional<Parts> parts_;
  std::vector<PokemonSelectionChooseGUI*> cards_;
  std::vector<int> selectedIds_;
};

PokemonSelectionChooseGUI& MakeChooseCard(engine::World& w, engine::GameObject& parent, PokemonChoosePanel& panel);

}  // namespace petloom
