#pragma once
// The end screen of a battle: the win or lose panel (a pvp result has its own pair
// and shows the ranking board moving), the reward claims, the multiplier spinner and
// the revive offer. Every exit disables all exits at its first press.
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class BattleExit;
class PokemonFakeLeaderboard;
class PokemonGameplay;

// Claims of a won battle: plainly (after an interstitial) or multiplied by the
// spinner's factor (the first multiplied claim of a player's life is free, later ones
// need a rewarded advert).
class PokemonWinPanel : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    BattleExit& exits;
    engine::GameObject& title;
    engine::Text& coinText;
    engine::Text& coinText2;
    engine::GameObject& claimBtn;
    engine::Animator& spinAnim;
    engine::Text& totalCoinText;
    engine::GameObject& adsBtn;
    engine::GameObject& freeBtn;
  };
  void Init(const Parts& parts);

  int totalCoin = 200;
  int xN = 1;

  void onEnable() override;
  void OnSpin_Event(int xn);
  void OnClick_Claim();
  void OnClick_AdsClaim();
  bool RewardUnavailableShown() const { return rewardUnavailable_; }

 private:
  void Finish(int coins, bool afterReward);
  void HookSpinner();
  std::optional<Parts> parts_;
  int handler_ = 0;
  bool rewardUnavailable_ = false;
};

// A lost battle: home, replay, and for 5 s the offer to revive the strongest pet once.
class PokemonLosePanel : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    BattleExit& exits;
    engine::GameObject& title;
    engine::Image& countdownIcon;
    engine::Image& reviceIcon;
    engine::Text& reviveLetter;
    engine::GameObject& reviveObj;
    engine::Button& reviveButton;
  };
  void Init(const Parts& parts);

  int reviveID = 0;
  void onEnable() override;
  void OnClick_Home();
  void OnClick_Replay();
  void OnClick_Revive();
  // Runs the revive of a watched advert (the advert service calls it).
  void GrantRevive();
  bool OfferShown() const;
  bool RewardUnavailableShown() const { return rewardUnavailable_; }

 private:
  std::optional<Parts> parts_;
  bool rewardUnavailable_ = false;
};

class PokemonEndgameScreen : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    BattleExit& exits;
    engine::Image& bg;
    engine::GameObject& winPanel;
    engine::GameObject& losePanel;
    engine::GameObject& winPvpPanel;
    engine::GameObject& losePvpPanel;
    PokemonFakeLeaderboard& pokemonFakeLeaderboard;
  };
  void Init(const Parts& parts);

  void ShowEndgame(bool win);
  void OnClick_HomePvp();
  void OnClick_AdsPvp();
  void OnClick_Claim();
  void OnClick_ClaimPvp();
  bool RewardUnavailableShown() const { return rewardUnavailable_; }

 private:
  std::optional<Parts> parts_;
  bool rewardUnavailable_ = false;
};

}  // namespace petloom
