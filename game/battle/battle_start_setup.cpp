#include "game/battle/battle_start_setup.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_bot.h"
#include "game/battle/battle_entry_setup.h"
#include "game/battle/battle_launcher.h"
#include "game/battle/battle_request.h"

namespace petloom {

BattleEntry BuildBattleStart(engine::World& w, engine::GameObject* gameplayRoot, const engine::Options& options) {
  BattleEntry entry = BuildBattleEntry(w, gameplayRoot);
  if (options.battle.empty() && options.autoplay) {
    // The level bot's battles open from the land (a nest's trainer); this one plays
    // them, outside the gameplay root so it runs while the battle hides the main scene.
    auto& player = w.create("BattlePlayer").addComponent<BattleBot>();
    player.Init(BattleBot::Parts{nullptr, options.botSkill, 1, options.seed, false, {}});
    return entry;
  }
  if (options.battle.empty() || !entry.matching) return entry;
  auto request = ParseBattleRequest(options.battle);
  if (!request) {
    engine::Log::warnf("--battle \"{}\" is not pvp, trainer:ID or wild:PET; a pvp battle opens", options.battle);
    request = ParseBattleRequest("pvp");
  }
  // Outside the gameplay root: it keeps running while the battle hides the main scene.
  auto& obj = w.create("BattleStart");
  auto& launcher = obj.addComponent<BattleLauncher>();
  launcher.Init(BattleLauncher::Parts{*entry.matching, *request, !options.autoplay});
  if (!options.autoplay) return entry;
  auto& bot = obj.addComponent<BattleBot>();
  bot.Init(BattleBot::Parts{&launcher, options.botSkill, options.battles, options.seed, true, {}});
  return entry;
}

}  // namespace petloom
