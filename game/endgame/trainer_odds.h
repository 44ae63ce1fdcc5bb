#pragma once
// Whether the land bot takes a nest's trainer on. A team's strength is the summed
// health (with the health bonus) of the pets it sends: ours are the strongest ones
// the battle's list offers, as many as its places hold, chosen as the battle bot
// chooses them; the trainer's are its team at their levels. The bot fights when ours
// is at least the trainer's, and after a loss to that trainer only once ours has grown
// past what lost, so a loss is not retried over and over with the same team.
#include <vector>

namespace petloom {

class GameConfigsSO;
struct TrainerSO;

// The pets the battle bot would send, strongest first (ties in catalogue order).
std::vector<int> StrongestBattleTeam(const GameConfigsSO& cfg);
int PlayerTeamPower(const GameConfigsSO& cfg);
int TrainerTeamPower(const GameConfigsSO& cfg, const TrainerSO& trainer);
// lostWith: our strength at the last loss to this trainer, or a negative number.
bool StandsAChance(int ours, int theirs, int lostWith);

}  // namespace petloom
