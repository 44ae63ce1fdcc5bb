#pragma once
// The versus screen that presents the opponent while time stands still: the player's
// band and the opponent's (a trainer's portrait, a wild pet's picture, a legendary
// pet's picture, or a pvp player's name), then the choice panel. No Thanks leaves the
// battle with no outcome.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/math/types.h"
#include "engine/scene/handle.h"
#include "game/data/pokemon_config.h"

namespace engine {
class GameObject;
class Image;
class RectNode;
class Text;
}  // namespace engine

namespace petloom {

class BattleExit;
class PokemonCanvas;
class PokemonChoosePanel;
class PokemonGameplay;
class PetSO;

// The two name bands that slide in and then sway (real time: the screen runs at time scale 0).
class PokemonVersusPanel : public engine::Component {
 public:
  struct Parts {
    engine::RectNode& tier_1;
    engine::RectNode& tier_2;
    engine::Text& nameTier1;
    engine::Text& nameTier2;
    engine::GameObject* trainerObj = nullptr;  // the opponent pictures (the pvp panel has none)
    engine::GameObject* petObj = nullptr;
    engine::GameObject* legendObj = nullptr;  // one child per legendary pet, from id 32
    engine::Image* opponentPicture = nullptr;  // the trainer's portrait
    engine::Image* petPicture = nullptr;       // the wild pet's picture
    engine::Text* petLetter = nullptr;         // its fallback initial
    engine::Image* playerPicture = nullptr;    // the player's strongest pet
    engine::Text* playerLetter = nullptr;
    bool horizontal = false;  // the pvp panel's bands move sideways
  };
  explicit PokemonVersusPanel(const Parts& parts) : parts_(parts) {}

  float tier1Pos = -23.109f;
  float tier2Pos = 23.109f;

  void LoadTier1(const std::string& namee, const engine::Color* iconn);
  // status 0: a trainer, 1: a wild pet, 2: a legendary pet (`legend_id` its pet id).
  void LoadTier2(const std::string& namee, const engine::Color* iconn, int status, int legend_id);
  // The pictures beside the names: the player's strongest pet, and the wild pet fought.
  void ShowPlayerPet(const PetSO* pet);
  void ShowWildPet(const PetSO* pet);
  void onEnable() override;
  int LegendShown() const { return legendShown_; }

 private:
  void ie_enable();
  Parts parts_;
  int legendShown_ = -1;
};

class PokemonVersusScreen : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    PokemonCanvas& canvas;
    BattleExit& exits;
    engine::GameObject& versusPanel;
    PokemonChoosePanel& pokemonChoosePanel;
    PokemonVersusPanel& pokemonVersus;
    PokemonVersusPanel& pokemonVersusPvp;
    engine::GameObject& readyText;
    engine::GameObject& catchText;
  };
  void Init(const Parts& parts);

  void onEnable() override;
  void OnClick_Fight();
  void OnClick_Continue();
  void OnClick_NoThanks();

 private:
  std::optional<Parts> parts_;
  bool fought_ = false;
  std::vector<PokemonConfig> pvpLineUp_;  // the pvp opponent's draw, room for the longest made at Init
};

}  // namespace petloom
