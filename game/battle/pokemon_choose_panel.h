#pragma once
// The choice panel of the versus screen: the unlocked pets with a battle form in a
// scrolling list (rows of four cards, dragged with the mouse or a finger; the rows are
// reused as they scroll, so the cards show whatever pets are in view), five line-up
// places, the counter "(n/5)" and Fight (shown once a pet is chosen).
// The last choice is restored from the stored places CACHED_SLOT_0..4 in place order,
// each pet into the first free place, so a gap closes up; the stored places are then
// rewritten to what the panel shows. Stored entries that name no card (a pet not
// owned, not in the catalogue, or a negative place) are dropped with a warning.
#include <array>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/recycle_list.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class World;
}  // namespace engine

namespace petloom {

class GameConfigsSO;
class PetSO;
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

// A card's pointer: a tap chooses (or unchooses) the card's pet, a drag scrolls the
// list instead, and a drag longer than kTapSlop pixels is no tap.
class ChooseCardPointer : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr float kTapSlop = 24.0f;
  ChooseCardPointer(PokemonSelectionChooseGUI& card, engine::RecycleList& list) : card_(card), list_(list) {}
  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerClick(const engine::PointerEvent& e) override;

 private:
  PokemonSelectionChooseGUI& card_;
  engine::RecycleList& list_;
  float travelled_ = 0.0f;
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

class PokemonChoosePanel : public engine::Component, private engine::RecycleList::Source {
 public:
  static constexpr int kPlaces = 5;
  static constexpr int kColumns = 4;
  struct Parts {
    const GameConfigsSO& cfg;
    engine::RecycleList& chooseList;  // its cells are rows of kColumns cards
    engine::Text& monsterCounterTxt;
    engine::GameObject& fightBtn;
    engine::GameObject& fightTut;
    std::array<PokemonSelectedGUI*, kPlaces> pokemonSelecteds;
  };
  void Init(const Parts& parts);
  // A pet the list offers: unlocked, and a follower or a nest pet past its first form.
  static bool CanBattle(const PetSO& pet);

  void onEnable() override;
  void SelectMonster(int id);
  void UnselectMonster(int id);
  const std::vector<int>& selectedIds() const { return selectedIds_; }
  // The cards showing a pet now (those in view), in list order.
  const std::vector<PokemonSelectionChooseGUI*>& Cards() const { return shownCards_; }
  // The pets that may be chosen, in list order.
  const std::vector<int>& Choosable() const { return ids_; }
  // Builds one row of cards (the list's cell template).
  engine::GameObject& MakeRow(engine::World& w, engine::GameObject* parent);
  PokemonSelectedGUI* Place(int i) const;
  const GameConfigsSO& Config() const { return parts_->cfg; }
  engine::RecycleList& List() const { return parts_->chooseList; }

 private:
  static constexpr std::size_t kCounterRoom = 48;
  void ReadChoosable();
  PokemonSelectionChooseGUI* CardOf(int id) const;
  bool Choosable(int id) const;
  int count() override;
  void setCell(engine::GameObject& row, int index) override;
  void RefreshShown();
  void UpdateCounter();
  void FightHint();
  std::optional<Parts> parts_;
  std::vector<PokemonSelectionChooseGUI*> cards_;       // every card built, in row order
  std::vector<PokemonSelectionChooseGUI*> shownCards_;  // those showing a pet
  std::vector<int> ids_;
  std::vector<int> selectedIds_;
  bool listed_ = false;
  bool tutorial_ = false;
};

PokemonSelectionChooseGUI& MakeChooseCard(engine::World& w, engine::GameObject& parent, PokemonChoosePanel& panel);

}  // namespace petloom
