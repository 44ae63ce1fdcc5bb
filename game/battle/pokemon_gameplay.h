#pragma once
// The turn driver of a trainer battle. The player attacks on the player's turn (from
// the attack panel), the enemy on its own turn after a short wait; a hit lowers the
// target's health, a monster at 0 dies and its side sends the next one; the side
// that runs out of monsters loses. The player may revive one monster once per battle.
//
// Turns advance only through tween completions, animation events and delayed calls,
// so exactly one attack is live at a time: the next turn starts when the attacker is
// back on its stand point. An attack asked for while one is live is refused.
#include <optional>
#include <string>
#include <vector>

#include "engine/device/rng.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/battle/battle_arena.h"
#include "game/battle/battle_rules.h"
#include "game/data/pokemon_config.h"

namespace engine {
class GameObject;
class ModelRenderer;
}  // namespace engine

namespace petloom {

class BattleScreens;
class GameConfigsSO;
class ObjectPool;
class PokemonCamera;
class PokemonController;
class PokemonEffectPool;
class PokemonPool;
class PokemonSpecialSkill;
class PokemonTurnBase;

class PokemonGameplay : public engine::Component {
 public:
  enum class Outcome { Running, Won, Lost };

  struct Parts {
    ObjectPool& objectPool;
    PokemonTurnBase& turnBase;
    PokemonPool& pokemonPool;
    PokemonEffectPool& effectPool;
    PokemonCamera& camera;
    BattleScreens& screens;
    const GameConfigsSO& cfg;
    engine::Rng& rng;                       // the gameplay stream
    engine::ModelRenderer& arenaMeshRenderer;
    std::vector<ArenaFloor> arenaTextures;     // the floor's looks, by arena
    std::vector<std::string> pvpNames;         // names a pvp opponent may carry
  };
  void Init(Parts parts);

  static PokemonGameplay* Instance() { return instance_.get(); }

  bool isPlayerTurn = true;
  float damageBonus = 1.0f;  // multiplier of the next hit: 1, 1.5, 2 or 3
  bool canRevive = true;
  std::string pvpName;
  EnemyAttackChooser enemyChoice;  // counter and x2Index of the enemy's choices
  engine::Ref<PokemonController> currentPokemonPlayer, currentPokemonEnemy;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void SpawnPokemon(bool isPlayer, int id, int level);
  void TryNextTurn();
  void SwitchTurn();
  // Refused (false) while an attack is live, with nobody to attack, or after the end.
  bool SetNormalAttack();
  bool SetRangeAttack(float scale);
  void Revive(int id);
  const std::string& GetPvpName();
  PokemonController* GetCurrentTurn() const;
  PokemonController* GetCurrentTarget() const;
  engine::GameObject* GetCurrentCharacterPoint() const;
  void ResetCharacter();
  void SetCharacterToOriginState();
  void ShowWin();
  // While the scene is built: every monster either side may send in (as many of each
  // form as may stand at once) and every effect and skill kind they use is made now,
  // so the battle's frames make nothing.
  void PrepareBattle();
  // When Fight is pressed: makes the monsters of a line-up other than the one expected
  // (nothing, and no allocation, when the player kept the expected line-up).
  void PrepareFight();
  // The pvp opponent's line-up for the player's `chosen` pets, into `out`. The scene's
  // first frame already drew it for the expected line-up and made its monsters; that
  // draw is used when the player chose just those pets and nothing drew in between,
  // else the random stream is put back where that draw found it (when it can be) and
  // the opponent is drawn again, so either way the draw is the one Fight would make.
  void DrawPvpOpponent(const std::vector<int>& chosen, std::vector<PokemonConfig>& out);

  // From the monsters, their animations and their skills.
  void OnNormalAttackEvent(PokemonController& attacker);
  void OnDoneAttack(PokemonController& attacker);
  void OnSkillExploded(PokemonSpecialSkill& skill, PokemonController& attacker);
  void OnAttackerBack(PokemonController& attacker);
  // The enemy's next monster is on its way (thrown or placed).
  void NoteEnemySent();

  PokemonEffectPool& Effects() const { return parts_->effectPool; }
  PokemonPool& Monsters() const { return parts_->pokemonPool; }
  PokemonTurnBase& TurnBase() const { return parts_->turnBase; }
  PokemonCamera& Cameras() const { return parts_->camera; }
  BattleScreens& Screens() const { return parts_->screens; }
  const GameConfigsSO& Config() const { return parts_->cfg; }
  ObjectPool& Store() const { return parts_->objectPool; }

  Outcome Result() const { return outcome_; }
  bool AttackLive() const { return attackLive_; }
  int Turns() const { return turns_; }
  int FloorIndex() const { return floorIndex_; }

 private:
  enum class AttackKind { None, Normal, Range };
  void EnemyAttack(float delay);
  void EnemyChoose();
  void Lose();
  void Win();
  bool EnemySideEmpty() const;
  bool BeginAttack(AttackKind kind);
  void PreparePvpOpponent();

  static inline engine::Ref<PokemonGameplay> instance_;
  std::optional<Parts> parts_;
  Outcome outcome_ = Outcome::Running;
  AttackKind attackKind_ = AttackKind::None;
  bool attackLive_ = false;
  bool enemyWaiting_ = false;
  int turns_ = 0;
  int floorIndex_ = 0;
  int enemyIncoming_ = 0;  // enemy monsters thrown and not yet landed
  engine::CallHandle enemyCall_;
  engine::Ref<PokemonSpecialSkill> settlingSkill_;
  engine::Ref<PokemonController> settlingAttacker_;
  // The pvp draw made on the first frame: for which line-up, what it gave, and the
  // gameplay stream just before and just after it.
  std::vector<int> pvpExpected_;
  std::vector<PokemonConfig> pvpDrawn_;
  std::optional<engine::Rng> rngBeforeDraw_, rngAfterDraw_;
};

}  // namespace petloom
