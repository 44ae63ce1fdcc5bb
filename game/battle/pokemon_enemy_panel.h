#pragma once
// The enemy's line-up at the top of the in-game screen: its name and one entry per
// monster, the one in battle marked. The first send-out does not move the queue;
// each later one marks the head dead and moves it to the end of the row.
// Entries beyond the rows of the layout are not shown (with a warning).
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class PokemonGameplay;

class PokemonEnemyQueueGUI : public engine::Component {
 public:
  struct Parts {
    engine::Image& icon;
    engine::Text& letter;
    engine::GameObject& inBattleObj;
    engine::GameObject& diedObj;
  };
  explicit PokemonEnemyQueueGUI(const Parts& parts) : parts_(parts) {}
  void Show(int _id, int _level);
  void InBattle();
  void Died();
  bool IsInBattle() const;
  bool IsDead() const;
  int id = 0, level = 0;

 private:
  Parts parts_;
};

class PokemonEnemyPanel : public engine::Component {
 public:
  static constexpr int kRows = 5;
  static constexpr int kNameRoom = 96;  // bytes of the name line; a longer name is cut
  struct Parts {
    PokemonGameplay& gameplay;
    engine::Text& trainerName;
    std::array<PokemonEnemyQueueGUI*, kRows> listEnemies;
  };
  void Init(const Parts& parts);

  // Fills the panel (when the in-game screen first shows).
  void Begin();
  void DequeueEnemy();

  const std::deque<PokemonEnemyQueueGUI*>& Queue() const { return enemies_; }
  const std::vector<PokemonEnemyQueueGUI*>& Row() const { return row_; }
  bool First() const { return first_; }

 private:
  std::optional<Parts> parts_;
  void Layout();
  std::deque<PokemonEnemyQueueGUI*> enemies_;
  std::vector<PokemonEnemyQueueGUI*> row_;  // display order, left to right
  bool first_ = true;
  bool begun_ = false;
};

}  // namespace petloom
