/*
 * Turns the stored request into a battle: trainer and wild requests load the battle scene at once,
 * and everything else, including an id that is not found, ends at the matching screen. Init must
 * run first, as without parts nothing opens.
 */
#include "game/battle/battle_launcher.h"

#include <memory>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/battle/pokemon_matching_screen.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"

namespace petloom {

void BattleLauncher::Init(const Parts& parts) { parts_.emplace(parts); }

void BattleLauncher::start() {
  if (parts_ && parts_->openAtStart) OpenBattle();
}

bool BattleLauncher::OpenBattle() {
  if (!parts_ || !SingletonSceneManager::HasInstance()) return false;
  SingletonSceneManager* m = SingletonSceneManager::Instance();
  if (m->State() != SingletonSceneManager::BattleState::None) return false;
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  const BattleRequest& r = parts_->request;
  // Cleared for every kind, so a flag left from an earlier pvp battle cannot mark a trainer's or
  // wild pet's.
  m->isPvpMode = false;
  if (r.kind == BattleRequest::Kind::Trainer) {
    std::shared_ptr<NestSO> nest;
    // There is no break, so if several nests share the trainer the last one is used.
    for (const auto& n : cfg.nestDatas)
      if (n && n->trainerSO && n->trainerSO->id == r.id) nest = n;
    if (!nest)
      for (const auto& t : cfg.trainerDatas)
        if (t && t->id == r.id) {
          // A trainer without a nest gets a temporary one, because the scene manager takes its
          // trainer through a nest.
          nest = std::make_shared<NestSO>();
          nest->id = "trainer_" + std::to_string(r.id);
          nest->trainerSO = t;
        }
    if (nest) {
      m->SetNestSO(nest);
      return m->LoadAdditivePokemonScene({}, {}, {});
    }
    engine::Log::warnf("BattleLauncher: no trainer {} in the catalogue; a pvp battle opens instead", r.id);
  } else if (r.kind == BattleRequest::Kind::Wild) {
    if (r.id >= 0 && r.id < static_cast<int>(cfg.petDatas.size()) && cfg.petDatas[static_cast<std::size_t>(r.id)]) {
      m->SetPetSO(cfg.petDatas[static_cast<std::size_t>(r.id)]);
      return m->LoadAdditivePokemonScene({}, {}, {});
    }
    engine::Log::warnf("BattleLauncher: no pet {} in the catalogue; a pvp battle opens instead", r.id);
  }
  engine::GameObject& matching = parts_->matching.gameObject();
  // The battle state can still be None while the search runs, so an open screen also counts as
  // busy.
  if (matching.activeSelf()) return false;
  matching.setActive(true);
  return true;
}

}  // namespace petloom
