#pragma once
// What a whole bot run achieved, printed once at its end (standard error) so a
// reader can check the run against its goals without parsing the level lines:
//   bot summary: levels L, nests won W of T, pets raised by two levels or more P of N, stuck levels S
// Nests are the catalogue's nests with a trainer (their badge); a pet is raised by
// two levels when its feeding level rose by at least two since Start().
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;

class BotRunSummary {
 public:
  // Remembers every pet's feeding level; the first call counts, later ones do nothing.
  void Start(const GameConfigsSO& cfg);
  bool Started() const { return started_; }

  struct Figures {
    int levels = 0;
    int nestsWon = 0;
    int nests = 0;
    int petsRaised = 0;  // by two levels or more since Start()
    int pets = 0;
    int stuck = 0;
  };
  Figures Measure(const GameConfigsSO& cfg, int levels, int stuck) const;
  static std::string Format(const Figures& f);

 private:
  bool started_ = false;
  std::vector<int> startLevels_;  // by catalogue index
};

}  // namespace petloom
