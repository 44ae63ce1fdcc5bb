/*
 * Runs a battle as a chain of callbacks around three pieces of state: whose turn it is, whether an
 * attack is live, and the outcome. TryNextTurn looks at both sides and opens a panel, schedules
 * the enemy, or ends the battle. An accepted attack goes to the attacking monster, whose events
 * come back here to deal damage, and its return to the stand point switches the turn. Before that,
 * the preparation methods fill the monster and effect pools. Init has to come before start, or no
 * battle runs.
 */
#include "game/battle/pokemon_gameplay.h"

#include <algorithm>
#include <cstring>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_monster_template.h"
#include "game/battle/battle_screens.h"
#include "game/battle/object_pool.h"
#include "game/battle/pokemon_camera.h"
#include "game/battle/pokemon_controller.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_pool.h"
#include "game/battle/pokemon_special_skill.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/core/behaviour_extension.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/trainer_so.h"

namespace petloom {

namespace {
constexpr float kEnemyFirstAttackDelay = 2.25f;
constexpr float kEnemyAttackDelay = 0.75f;
// Seconds between a skill's explosion and the attacker's return.
constexpr float kSkillSettle = 1.0f;
}  // namespace

void PokemonGameplay::Init(Parts parts) {
  parts_.emplace(std::move(parts));
  pvpName.reserve(64);  // drawn during the battle; the longest listed name fits
  pvpExpected_.reserve(5);
  pvpDrawn_.reserve(5);
}

void PokemonGameplay::awake() {
  instance_.reset(this);
  if (parts_) parts_->camera.SetGameplayCamera();
  isPlayerTurn = true;
  canRevive = true;
}

void PokemonGameplay::onDestroy() {
  // Another battle may already have registered itself as the instance, so only this object's own
  // registration is cleared.
  if (instance_.get() == this) instance_.reset();
  // The store dies with the scene: nothing of this battle is handed to the next one.
  if (parts_) parts_->objectPool.Clear();
}

void PokemonGameplay::start() {
  if (!parts_) {
    engine::Log::warn("PokemonGameplay: not initialised by the battle scene; no battle runs");
    return;
  }
  parts_->turnBase.OnInit();
  parts_->screens.ShowVersusScreen();
  const int arena = parts_->turnBase.Opponent().arenaIndex;
  bool valid = true;
  floorIndex_ = petloom::FloorIndex(arena, static_cast<int>(parts_->arenaTextures.size()), parts_->rng, &valid);
  if (!valid)
    engine::Log::warnf("PokemonGameplay: arena {} is not one of the {} floors; the first floor is shown", arena,
                       parts_->arenaTextures.size());
  // With no floors listed, index 0 is not below 0 and the mesh keeps the material it has.
  if (floorIndex_ < static_cast<int>(parts_->arenaTextures.size())) {
    const ArenaFloor& f = parts_->arenaTextures[static_cast<std::size_t>(floorIndex_)];
    engine::Material& m = parts_->arenaMeshRenderer.material();
    m.texture = f.texture;
    m.baseColor = f.tint;
  }
  if (parts_->turnBase.Opponent().pvp) PreparePvpOpponent();
}

namespace {
// Both streams at the same point of their sequence (the state is two plain integers).
bool SameStream(const engine::Rng& a, const engine::Rng& b) { return std::memcmp(&a, &b, sizeof(engine::Rng)) == 0; }
}  // namespace

void PokemonGameplay::PreparePvpOpponent() {
  PokemonTurnBase& t = parts_->turnBase;
  t.ExpectedLineUp(pvpExpected_);
  if (pvpExpected_.empty()) return;
  engine::Rng& rng = parts_->rng;
  // Copied before the level argument below is drawn, because that draw already advances the
  // stream. Rewinding to this copy lets a redraw start from the same point.
  rngBeforeDraw_ = rng;
  parts_->cfg.GetRandomMonsters(pvpExpected_, rng.range(30, 70), pvpDrawn_);
  rngAfterDraw_ = rng;
  for (const PokemonConfig& c : pvpDrawn_) {
    // Both sides take monsters from one pool, so the total counts the opponent's copies of this
    // form plus the player's expected pets at the same id and level. Two drawn and one owned make
    // 3.
    int wanted = static_cast<int>(std::count(pvpDrawn_.begin(), pvpDrawn_.end(), c));
    for (int id : pvpExpected_)
      if (const PetSO* pet = parts_->cfg.Pet(id); pet && PokemonConfig{id, pet->CurrentLevelPet()} == c) ++wanted;
    parts_->pokemonPool.Prewarm(c.id, c.level, wanted);
  }
}

void PokemonGameplay::DrawPvpOpponent(const std::vector<int>& chosen, std::vector<PokemonConfig>& out) {
  if (!parts_) return;
  engine::Rng& rng = parts_->rng;
  // An unchanged stream means nothing has drawn since the first frame. If something has, the
  // stream is left where it is, since rewinding would repeat numbers already handed out.
  if (rngAfterDraw_ && SameStream(rng, *rngAfterDraw_)) {
    // The snapshot stays in place on this path, so asking again with the same pets and an
    // untouched stream gives the same opponent.
    if (chosen == pvpExpected_) {
      out.assign(pvpDrawn_.begin(), pvpDrawn_.end());
      return;
    }
    rng = *rngBeforeDraw_;
  }
  // The early draw is given up here, so later calls draw afresh.
  rngAfterDraw_.reset();
  parts_->cfg.GetRandomMonsters(chosen, rng.range(30, 70), out);
}

void PokemonGameplay::PrepareBattle() {
  if (!parts_) return;
  std::vector<PokemonConfig> forms;
  parts_->turnBase.FormsToBuild(forms);
  // Sorting puts equal forms side by side, so each run below is one form and its length is the
  // number needed. Forms (3,5), (1,2), (3,5) give one of (1,2) and two of (3,5).
  std::sort(forms.begin(), forms.end(),
            [](const PokemonConfig& a, const PokemonConfig& b) { return a.id != b.id ? a.id < b.id : a.level < b.level; });
  for (std::size_t i = 0; i < forms.size();) {
    std::size_t j = i;
    while (j < forms.size() && forms[j] == forms[i]) ++j;
    parts_->pokemonPool.Prewarm(forms[i].id, forms[i].level, static_cast<int>(j - i));
    i = j;
  }
  // Every skill kind there is: a pvp opponent may bring any of them.
  parts_->effectPool.Prewarm(BattleSkillKinds());
  parts_->turnBase.PrepareFigures();
}

void PokemonGameplay::PrepareFight() {
  if (!parts_) return;
  const PokemonTurnBase& t = parts_->turnBase;
  // Counts a form across both line-ups, because either side may field it from the same pool. A
  // form listed twice is requested twice with the same total.
  auto wanted = [&t](const PokemonConfig& c) {
    return static_cast<int>(std::count(t.playerIds.begin(), t.playerIds.end(), c) +
                            std::count(t.enemyIds.begin(), t.enemyIds.end(), c));
  };
  for (const PokemonConfig& c : t.playerIds) parts_->pokemonPool.Prewarm(c.id, c.level, wanted(c));
  // A pvp opponent drawn for another line-up than the expected one.
  for (const PokemonConfig& c : t.enemyIds) parts_->pokemonPool.Prewarm(c.id, c.level, wanted(c));
}

// The first call draws the name and later calls return it unchanged. That draw advances the
// gameplay stream, so making it between the early opponent draw and Fight prevents the early draw
// from being reused.
const std::string& PokemonGameplay::GetPvpName() {
  if (pvpName.empty() && parts_) {
    const auto& names = parts_->pvpNames;
    if (!names.empty())
      pvpName = names[static_cast<std::size_t>(parts_->rng.range(0, static_cast<int>(names.size())))];
    else
      pvpName = "Player" + std::to_string(parts_->rng.range(1000, 10000));
  }
  return pvpName;
}

void PokemonGameplay::SpawnPokemon(bool isPlayer, int id, int level) {
  if (!parts_) return;
  // Counted as landed even if the pool has no monster for it; otherwise EnemySideEmpty would keep
  // waiting for it.
  if (!isPlayer && enemyIncoming_ > 0) --enemyIncoming_;
  PokemonController* m = parts_->pokemonPool.GetPokemonWithID(id, level);
  // The turn is only pushed on when nothing else will do so: a live attack or a waiting enemy
  // carries the battle forward by itself.
  if (!m) {
    // No monster for that entry: the side goes on as if it had been sent and lost.
    if (!attackLive_ && !enemyWaiting_) TryNextTurn();
    return;
  }
  const GameConfigsSO& cfg = parts_->cfg;
  const PokemonData data = cfg.GetPokemonData(id, level);
  m->LoadPokemonData(parts_->pokemonPool.Point(isPlayer), data, cfg.GetAttackBonus(id), cfg.GetHealthBonus(id));
  if (isPlayer) {
    currentPokemonPlayer.reset(m);
    // The monster is recorded whatever the outcome, but after the end no panel may open and no
    // second win may start.
    if (outcome_ != Outcome::Running) return;
    if (EnemySideEmpty())
      Win();
    else
      parts_->screens.ShowAttackPanel();
  } else {
    currentPokemonEnemy.reset(m);
  }
}

void PokemonGameplay::NoteEnemySent() { ++enemyIncoming_; }

// An enemy monster can be standing, on its way, or still unsent, and all three must be ruled out.
// Checking only the stand would declare a win while the next one is in the air.
bool PokemonGameplay::EnemySideEmpty() const {
  return !currentPokemonEnemy && enemyIncoming_ == 0 && !parts_->turnBase.EnemyHasPokemon();
}

// Decides the next step from the current state without changing whose turn it is. On the player's
// turn an empty stand is handled before a win is considered, so a player with nobody left loses
// even if the enemy side is empty too.
void PokemonGameplay::TryNextTurn() {
  if (!parts_ || outcome_ != Outcome::Running) return;
  if (isPlayerTurn) {
    if (!currentPokemonPlayer) {
      if (parts_->screens.HasPokemon())
        parts_->screens.ShowSelectionPanel();
      else
        Lose();
      return;
    }
    if (EnemySideEmpty()) {
      Win();
      return;
    }
    parts_->screens.ShowAttackPanel();
    return;
  }
  if (!currentPokemonEnemy) {
    // The count is tested first so that TryNextEnemyPokemon does not send a second monster while
    // one is on its way. The longer delay gives it time to land; if it has not, EnemyChoose passes
    // the turn.
    if (enemyIncoming_ > 0 || parts_->turnBase.TryNextEnemyPokemon())
      EnemyAttack(kEnemyFirstAttackDelay);
    else
      Win();
    return;
  }
  EnemyAttack(kEnemyAttackDelay);
}

void PokemonGameplay::SwitchTurn() {
  isPlayerTurn = !isPlayerTurn;
  TryNextTurn();
}

void PokemonGameplay::EnemyAttack(float delay) {
  enemyWaiting_ = true;
  parts_->screens.ShowWaitPanel();
  // Drops an earlier pending call, so one wait leads to one enemy attack.
  BehaviourExtension::Cancel(enemyCall_);
  enemyCall_ = BehaviourExtension::CallWithDelayTime(*this, delay, [this] {
    // Cleared before EnemyChoose, because BeginAttack refuses attacks while this flag is set,
    // including the enemy's own.
    enemyWaiting_ = false;
    parts_->screens.HideWaitPanel();
    EnemyChoose();
  });
}

void PokemonGameplay::EnemyChoose() {
  // The state may have changed during the delay, so it is checked again.
  if (outcome_ != Outcome::Running || isPlayerTurn) return;
  if (!currentPokemonEnemy || !currentPokemonPlayer) {
    // Nothing to attack with or at: the turn passes.
    SwitchTurn();
    return;
  }
  // A true answer leads to the plain attack with a drawn bonus, a false one to the ranged attack
  // at a fixed 2. The bonus is set first because the hit reads it later, when its event arrives.
  if (enemyChoice.hasSpecialDamage(parts_->rng)) {
    damageBonus = EnemyPlainBonus(parts_->rng);
    SetNormalAttack();
  } else {
    damageBonus = 2.0f;
    SetRangeAttack(1.0f);
  }
}

// Gate for both kinds of attack. On true, attacker and target both exist, so the callers may
// dereference them; on false nothing has changed. Only accepted attacks count in turns_.
bool PokemonGameplay::BeginAttack(AttackKind kind) {
  if (!parts_ || outcome_ != Outcome::Running || attackLive_ || enemyWaiting_) return false;
  if (!GetCurrentTurn() || !GetCurrentTarget()) return false;
  attackLive_ = true;
  attackKind_ = kind;
  ++turns_;
  parts_->screens.HideAttackPanel();
  return true;
}

bool PokemonGameplay::SetNormalAttack() {
  if (!BeginAttack(AttackKind::Normal)) return false;
  if (isPlayerTurn)
    parts_->camera.SetSkillPlayerCamera();
  else
    parts_->camera.SetSkillEnemyCamera();
  GetCurrentTurn()->SetNormalAttack(*GetCurrentTarget());
  return true;
}

bool PokemonGameplay::SetRangeAttack(float scale) {
  if (!BeginAttack(AttackKind::Range)) return false;
  parts_->camera.SetSkillSpecialCamera();
  GetCurrentTurn()->SetRangeAttack(*GetCurrentTarget(), scale);
  return true;
}

void PokemonGameplay::OnNormalAttackEvent(PokemonController& attacker) {
  // Ignores hit events from a monster that is not the current attacker or that arrive during a
  // ranged attack, so they deal no damage.
  if (attackKind_ != AttackKind::Normal || GetCurrentTurn() != &attacker) return;
  parts_->camera.Shake(10.0f);
  parts_->effectPool.PlayNormalHitSound();
  if (PokemonController* target = GetCurrentTarget()) target->GetDamage(HitDamage(damageBonus, attacker.attack));
}

void PokemonGameplay::OnDoneAttack(PokemonController& attacker) {
  // A ranged attack ends through its skill, a plain one here.
  if (attackKind_ != AttackKind::Normal || GetCurrentTurn() != &attacker) return;
  // The turn does not end here; OnAttackerBack ends it.
  attacker.SetOriginState();
}

void PokemonGameplay::OnSkillExploded(PokemonSpecialSkill& skill, PokemonController& attacker) {
  parts_->camera.Shake(20.0f);
  // Damage goes to the target the skill was aimed at, not to whoever stands there now, and a dead
  // target is not hit again.
  if (PokemonController* target = skill.Target(); target && target->Alive())
    target->GetDamage(HitDamage(damageBonus, attacker.attack));
  // Held as references and tested after the delay, since either object may be gone by then. The
  // attacker is sent back before the skill returns to its pool.
  settlingSkill_.reset(&skill);
  settlingAttacker_.reset(&attacker);
  BehaviourExtension::CallWithDelayTime(*this, kSkillSettle, [this] {
    if (PokemonController* a = settlingAttacker_.get()) a->SetOriginState();
    if (PokemonSpecialSkill* s = settlingSkill_.get()) parts_->effectPool.SetSkill(*s);
  });
}

void PokemonGameplay::OnAttackerBack(PokemonController& attacker) {
  // Once the attack is closed, a repeated call fails this test, so one attack cannot switch the
  // turn twice.
  if (!attackLive_ || GetCurrentTurn() != &attacker) return;
  // Cleared before SwitchTurn, which may open the attack panel; an attack would be refused while
  // the flag is still set.
  attackLive_ = false;
  attackKind_ = AttackKind::None;
  SwitchTurn();
}

PokemonController* PokemonGameplay::GetCurrentTurn() const {
  return isPlayerTurn ? currentPokemonPlayer.get() : currentPokemonEnemy.get();
}

PokemonController* PokemonGameplay::GetCurrentTarget() const {
  return isPlayerTurn ? currentPokemonEnemy.get() : currentPokemonPlayer.get();
}

engine::GameObject* PokemonGameplay::GetCurrentCharacterPoint() const {
  return parts_ ? parts_->pokemonPool.Point(isPlayerTurn) : nullptr;
}

// Empties the stand of the side being attacked: on the player's turn that is the enemy's.
// TryNextTurn later finds it empty and brings in the next monster.
void PokemonGameplay::ResetCharacter() {
  if (isPlayerTurn)
    currentPokemonEnemy.reset();
  else
    currentPokemonPlayer.reset();
}

// Only the camera goes back; no monster is moved.
void PokemonGameplay::SetCharacterToOriginState() {
  if (parts_) parts_->camera.SetGameplayCamera();
}

void PokemonGameplay::Win() {
  // Set before the badge is shown, so no turn or attack can start while it is on screen.
  outcome_ = Outcome::Won;
  BehaviourExtension::Cancel(enemyCall_);
  const BattleOpponent& o = parts_->turnBase.Opponent();
  const TrainerSO* t = o.Trainer();
  // Badge ids start at 0. A pvp win, a missing trainer or a negative id goes straight to the end
  // screen.
  if (o.pvp || !t || t->badgeID < 0) {
    ShowWin();
    return;
  }
  parts_->camera.SetBadgeCamera();
  parts_->screens.ShowBadge(t->badgeID, [this] { ShowWin(); });
}

void PokemonGameplay::ShowWin() {
  // Set again because ShowWin can also be called from outside without going through Win.
  outcome_ = Outcome::Won;
  parts_->camera.SetEndgameCamera();
  parts_->turnBase.Endgame(true);
  parts_->screens.ShowEndgameScreen(true);
}

void PokemonGameplay::Lose() {
  outcome_ = Outcome::Lost;
  BehaviourExtension::Cancel(enemyCall_);
  parts_->camera.SetEndgameCamera();
  parts_->turnBase.Endgame(false);
  parts_->screens.ShowEndgameScreen(false);
}

void PokemonGameplay::Revive(int id) {
  if (!parts_ || !canRevive || outcome_ != Outcome::Lost) return;
  canRevive = false;
  // Has to be Running before the monster is sent, because SpawnPokemon opens no panel for a
  // finished battle.
  outcome_ = Outcome::Running;
  isPlayerTurn = true;
  parts_->turnBase.RevivePokemon(id);
  parts_->camera.SetGameplayCamera();
  parts_->screens.ShowRevivedScreen();
  // If the monster cannot be sent the battle is lost again, this time for good, because canRevive
  // is already false.
  if (!parts_->turnBase.TryNextPlayerPokemon(id)) Lose();
}

}  // namespace petloom
