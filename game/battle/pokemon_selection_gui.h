#pragma once
// A card of the in-game screen's row: one of the player's line-up, pressed to send it
// in. A used card shows its "used" mark instead of its numbers.
#include <optional>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace engine

namespace petloom {

class PokemonIngameScreen;

class PokemonSelectionGUI : public engine::Component {
 public:
  struct Parts {
    PokemonIngameScreen& screen;
    engine::Image& icon;
    engine::Text& letter;
    engine::GameObject& loser;  // the used mark
    engine::GameObject& info;   // the numbers
    engine::Text& attackText;
    engine::Text& healthText;
  };
  explicit PokemonSelectionGUI(const Parts& parts) : parts_(parts) {}

  int id = 0, level = 0;
  void Show(int _id);
  void SetFail(bool status);
  void OnClick_Select();
  bool Alive() const;

 private:
  std::optional<Parts> parts_;
};

PokemonSelectionGUI& MakeSelectionCard(engine::World& w, engine::GameObject& parent, PokemonIngameScreen& screen);

}  // namespace petloom
