#pragma once
// The bot that plays battles (--autoplay with --battle). It takes its strongest pets,
// presses the timing bar with a skill (the fraction of presses aimed at the middle
// element, the rest at one of the others, drawn from its own random stream so the
// game's draws never shift), takes the free triple damage, closes the badge screen
// once its close button shows after a trainer win, claims plainly unless a
// multiplied claim is free, and goes home after a loss.
// With a launcher (--battle) it opens its battles itself, writes one line per battle
//   {"battle": "pvp", "result": "won" | "lost", "turns": T, "frames": F, "ranking": R}
// and after its number of battles asks the application to quit. Without one it only
// plays the battles someone else opens (a land nest's trainer in a level bot's run),
// for as long as it lives: no line, no quit; Played() and Last() still tell.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/rng.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace petloom {

class BadgesController;
class BattleLauncher;
class PokemonChoosePanel;
class PokemonEndgameScreen;
class PokemonFakeLeaderboard;
class PokemonGameplay;
class PokemonIngameScreen;
class PokemonLosePanel;
class PokemonTickFrame;
class PokemonVersusScreen;
class PokemonWinPanel;

struct BattleBotRecord {
  std::string battle;
  bool won = false;
  int turns = 0;
  std::uint64_t frames = 0;
  int ranking = 0;
};
std::string FormatBattleLine(const BattleBotRecord& r);

class BattleBot : public engine::Component {
 public:
  struct Parts {
    BattleLauncher* launcher = nullptr;  // none: plays battles others open
    float skill = 0.7f;
    int battles = 1;
    std::uint64_t seed = 0;
    bool quitWhenDone = true;
    // Receives each line (without the newline); unset: written to standard output.
    std::function<void(const std::string&)> output;
  };
  void Init(Parts parts);

  void update() override;
  // Where the lines go (tests and benchmarks); unset: standard output.
  void SetOutput(std::function<void(const std::string&)> output) {
    if (parts_) parts_->output = std::move(output);
  }
  int Played() const { return played_; }
  const BattleBotRecord& Last() const { return last_; }

 private:
  void Play(PokemonGameplay& g);
  // The battle's screens, looked up once per battle (a lookup each frame would cost more
  // than the battle itself).
  struct Screens {
    engine::Ref<PokemonGameplay> gameplay;
    engine::Ref<PokemonChoosePanel> chooser;
    engine::Ref<PokemonVersusScreen> versus;
    engine::Ref<PokemonIngameScreen> ingame;
    engine::Ref<PokemonTickFrame> tick;
    engine::Ref<PokemonEndgameScreen> end;
    engine::Ref<PokemonWinPanel> win;
    engine::Ref<PokemonLosePanel> lose;
    engine::Ref<PokemonFakeLeaderboard> board;
    engine::Ref<engine::GameObject> winPvp;
    engine::Ref<BadgesController> badges;
  };
  void FindScreens(PokemonGameplay& g);
  Screens screens_;
  std::vector<engine::GameObject*> roots_;  // the battle scene's roots, for FindScreens
  std::vector<int> best_;                   // the pets the bot picks, strongest first
  void Finish();
  std::optional<Parts> parts_;
  engine::Rng rng_;
  int played_ = 0;
  bool inBattle_ = false;
  bool opening_ = false;
  bool done_ = false;
  std::uint64_t startFrame_ = 0;
  BattleBotRecord current_, last_;
  int aimed_ = -1;        // the element this press waits for; -1 before the bar runs
  float endWait_ = 0.0f;  // real seconds the end screen has shown
};

}  // namespace petloom
