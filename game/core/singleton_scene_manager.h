#pragma once
// Hands a battle between the main scene and "Fight-Scene", which is loaded on top
// of it: the chosen opponent goes in, the outcome comes back through the callbacks
// the main scene gave when it asked for the battle.
//
// Time stands still (time scale 0) while the battle scene loads and unloads; the
// gameplay root is hidden from the end of the load to the end of the unload.
// One battle at a time: a load is refused (with a warning) while a battle scene is
// loading, loaded or unloading, and an unload is refused unless one is loaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/core/singleton.h"

namespace engine {
class GameObject;
}

namespace petloom {

class NestSO;
class PetSO;
struct TrainerSO;

class SingletonSceneManager : public Singleton<SingletonSceneManager> {
 public:
  using Callback = std::function<void()>;

  static constexpr std::uint8_t BATTLE_WIN = 0;
  static constexpr std::uint8_t BATTLE_LOSE = 1;
  static constexpr std::uint8_t BATTLE_NONE = 2;

  enum class BattleState { None, Loading, Loaded, Unloading };

  bool isPvpMode = false;
  std::shared_ptr<TrainerSO> trainerSO;
  std::shared_ptr<NestSO> currentNestSO;
  std::shared_ptr<PetSO> currentPetSO;
  // Root of the main scene's gameplay objects; hidden while the battle scene is up.
  engine::Ref<engine::GameObject> gameplayScene;
  // Outcome set by the battle scene before it asks to be unloaded; kept between battles.
  std::uint8_t battleStatus = BATTLE_WIN;

  // Each sets one opponent and clears the other two.
  void SetNestSO(std::shared_ptr<NestSO> nest);
  void SetPetSO(std::shared_ptr<PetSO> pet);
  void SetTrainer(std::shared_ptr<TrainerSO> trainer);
  // A nest's trainer is fought (and not a wild pet).
  bool IsTrainer() const;
  // The arena the battle scene shows: -1 in pvp mode, else the nest trainer's or the pet's.
  int GetArenaIndex() const;

  // False (with a warning) when refused.
  bool LoadAdditivePokemonScene(Callback onWin, Callback onLose, Callback onNone, Callback onDone = {});
  bool UnloadAdditivePokemonScene();
  bool ReloadAdditivePokemonScene();

  BattleState State() const { return state_; }

 protected:
  void OnCreatedSingleton() override;

 private:
  void setGameplayVisible(bool visible);
  void onUnloaded();
  static std::string_view stateName(BattleState s);

  Callback _onWin, _onLose, _onNone;
  BattleState state_ = BattleState::None;
};

}  // namespace petloom
