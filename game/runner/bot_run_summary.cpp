/*
 * Turns the pets' levels at the start and the catalogue's state at the end into one line of
 * totals. Start takes the snapshot, Measure compares the same catalogue against it by index, and
 * Format only renders the figures.
 */
#include "game/runner/bot_run_summary.h"

#include <cstdio>

#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"

namespace petloom {

void BotRunSummary::Start(const GameConfigsSO& cfg) {
  if (started_) return;
  started_ = true;
  startLevels_.clear();
  // An empty slot still stores a 0, which keeps this list's indices equal to the catalogue's.
  for (const auto& pet : cfg.petDatas) startLevels_.push_back(pet ? pet->CurrentLevelPet() : 0);
}

BotRunSummary::Figures BotRunSummary::Measure(const GameConfigsSO& cfg, int levels, int stuck) const {
  Figures f;
  f.levels = levels;
  f.stuck = stuck;
  for (const auto& nest : cfg.nestDatas) {
    if (!nest || !nest->trainerSO) continue;
    ++f.nests;
    if (nest->HasUnlockNest()) ++f.nestsWon;
  }
  for (std::size_t i = 0; i < cfg.petDatas.size(); ++i) {
    const PetSO* pet = cfg.petDatas[i].get();
    if (!pet) continue;
    ++f.pets;
    const int from = i < startLevels_.size() ? startLevels_[i] : 0;
    if (pet->CurrentLevelPet() - from >= 2) ++f.petsRaised;
  }
  return f;
}

std::string BotRunSummary::Format(const Figures& f) {
  char buf[200];
  const int n = std::snprintf(buf, sizeof buf,
                              "bot summary: levels %d, nests won %d of %d, pets raised by two levels or more %d of "
                              "%d, stuck levels %d",
                              f.levels, f.nestsWon, f.nests, f.petsRaised, f.pets, f.stuck);
  // The fixed text takes 91 characters and six 32-bit ints at most 66, so the line fits the buffer
  // and n is its true length.
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace petloom
