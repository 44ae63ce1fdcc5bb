#pragma once
// The bot's pvp battles (--autoplay). Before the run of every kLevelEvery-th level
// (counted from kLevelFirst) it does what the main screen's battle button does: it
// opens the matching screen; the battle loads when the search ends and the battle
// bot plays it (its timing presses, the claim). The level bot's start waits while
// the matching screen shows and while a battle scene is loading, up or unloading;
// then the run starts. One battle a level at most; a matching screen that never
// brings a battle up is left after kGiveUpSeconds.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class AutoplayBot;
class PokemonMatchingScreen;

// Whether the level (counted from 1) begins with a pvp battle.
bool PvpBattleBeforeLevel(int level);

class PvpAutoplay : public engine::Component {
 public:
  static constexpr int kLevelEvery = 4;
  static constexpr int kLevelFirst = 2;
  static constexpr float kGiveUpSeconds = 60.0f;

  // Once, by the scene, after whatever else holds the bot's start was connected.
  void Connect(PokemonMatchingScreen& matching, AutoplayBot& bot);

  bool Busy();
  int Battles() const { return battles_; }  // battles that came up

  void update() override;

 private:
  enum class Step { Idle, Matching, InBattle };
  engine::Ref<PokemonMatchingScreen> matching_;
  Step step_ = Step::Idle;
  int visitLevel_ = 0;
  float waited_ = 0.0f;
  int battles_ = 0;
};

}  // namespace petloom
