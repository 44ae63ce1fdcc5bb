/*
 * Shows the enemy line-up and keeps it in step with the send-outs. Begin fills the rows once from
 * the turn logic's enemy list, and DequeueEnemy then runs at each send-out. Two lists share the
 * same entries: enemies_ holds those not yet beaten, with the fighting one in front, while row_
 * holds the display order, dead ones included. Layout places the entries from row_, so it must run
 * after row_ changes.
 */
#include "game/battle/pokemon_enemy_panel.h"


#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/core/caption_fill.h"
#include "game/core/localization_data.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/trainer_so.h"

namespace petloom {

// An unknown id gives a null pet and form 0. Both marks go off, which means waiting: neither
// fighting nor dead.
void PokemonEnemyQueueGUI::Show(int _id, int _level) {
  id = _id;
  level = _level;
  const PetSO* pet = GameConfigsSO::Instance().Pet(_id);
  ShowPetIcon(parts_.icon, parts_.letter, pet, pet ? pet->FormIndexOfLevel(_level) : 0);
  parts_.inBattleObj.setActive(false);
  parts_.diedObj.setActive(false);
}

void PokemonEnemyQueueGUI::InBattle() {
  parts_.inBattleObj.setActive(true);
  parts_.diedObj.setActive(false);
}

void PokemonEnemyQueueGUI::Died() {
  parts_.inBattleObj.setActive(false);
  parts_.diedObj.setActive(true);
}

bool PokemonEnemyQueueGUI::IsInBattle() const { return parts_.inBattleObj.activeSelf(); }
bool PokemonEnemyQueueGUI::IsDead() const { return parts_.diedObj.activeSelf(); }

void PokemonEnemyPanel::Init(const Parts& parts) {
  parts_.emplace(parts);
  row_.reserve(kRows);
  // Room for the longest name, so showing the opponent's allocates nothing.
  parts.trainerName.text.reserve(kNameRoom);
}

void PokemonEnemyPanel::Begin() {
  // Filling twice would put the same entries into both lists again, so later calls return here.
  if (!parts_ || begun_) return;
  begun_ = true;
  PokemonGameplay& g = parts_->gameplay;
  const BattleOpponent& o = g.TurnBase().Opponent();
  if (o.pvp)
    parts_->trainerName.setText(g.GetPvpName());
  else if (const TrainerSO* t = o.Trainer())
    parts_->trainerName.setText(t->trainerName);
  else if (o.pet)
  {
    // A wild pet's side is named after the pet, in the language shown ("Coral team").
    static const std::shared_ptr<const LocalizationData> team = LocalizationData::Load("wild_team");
    char buf[kNameRoom];
    parts_->trainerName.setText(FillCaption(*team, "# team", o.pet->petName, buf));
  }
  // Rows the line-up does not reach stay hidden.
  for (PokemonEnemyQueueGUI* e : parts_->listEnemies)
    if (e) e->gameObject().setActive(false);
  const auto& shown = g.TurnBase().enemyIds;
  if (shown.size() > static_cast<std::size_t>(kRows))
    engine::Log::warnf("PokemonEnemyPanel: the enemy line-up has {} monsters and the panel {} rows; the rest are not shown",
                       shown.size(), kRows);
  for (std::size_t i = 0; i < shown.size() && i < static_cast<std::size_t>(kRows); ++i) {
    PokemonEnemyQueueGUI* e = parts_->listEnemies[i];
    if (!e) continue;
    e->gameObject().setActive(true);
    e->Show(shown[i].id, shown[i].level);
    enemies_.push_back(e);
    row_.push_back(e);
    e->transform().setLocalScale(engine::vec3(0.0f));
    // Entries start at scale 0 and pop in one after another: the first after 6.0 s, the third
    // after 6.2 s.
    engine::tw::scale(e->gameObject(), 1.0f, 0.3f).ease(engine::Ease::OutBack).delay(6.0f + 0.1f * static_cast<float>(i));
  }
  Layout();
  if (!enemies_.empty()) enemies_.front()->InBattle();
}

// Begin has already marked the front entry, so the first send-out just clears the flag. Later
// calls retire the front one and mark the next; with an empty queue nothing happens.
void PokemonEnemyPanel::DequeueEnemy() {
  if (first_) {
    first_ = false;
    return;
  }
  if (enemies_.empty()) return;
  PokemonEnemyQueueGUI* head = enemies_.front();
  enemies_.pop_front();
  // Swapping the head one place at a time keeps the others in order: A B C becomes B C A, and
  // after B dies C A B.
  head->Died();
  // The dead one goes to the end of the row.
  for (std::size_t i = 0; i + 1 < row_.size(); ++i)
    if (row_[i] == head) std::swap(row_[i], row_[i + 1]);
  Layout();
  if (!enemies_.empty()) enemies_.front()->InBattle();
}

// Centres the row on x = 0 with 132 between neighbours: three entries stand at -132, 0 and 132.
// The empty check keeps the unsigned size() - 1 from wrapping.
void PokemonEnemyPanel::Layout() {
  const float step = 132.0f;
  const float left = -step * 0.5f * static_cast<float>(row_.empty() ? 0 : row_.size() - 1);
  for (std::size_t i = 0; i < row_.size(); ++i)
    if (auto* r = row_[i]->gameObject().getComponent<engine::RectNode>())
      r->anchoredPosition.x = left + step * static_cast<float>(i);
}

}  // namespace petloom
