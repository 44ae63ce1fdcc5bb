/*
 * Simulates a ranking list by recycling eight rows. Opening the board ranks the rows around the
 * stored place and records their resting heights; a result then starts a delayed count. Each step
 * moves the rows one slot, and the row pushed off one end reappears at the other with a new rank
 * and name. The rows read the board's heights and current place, so awake has to run before any
 * step.
 */
#include "game/battle/pokemon_fake_leaderboard.h"

#include <algorithm>
#include <string>

#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/battle/battle_captions.h"
#include "game/core/behaviour_extension.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"

namespace petloom {

// ---- rows ----

void PokemonFakeLeaderboardElement::Init(PokemonFakeLeaderboard& _mainBoard, int _index) {
  mainBoard_ = &_mainBoard;
  index = _index;
}

// The board's current place has to be set before this runs, because the row whose rank equals it
// gets the player's name and an arrow. Other rows take the given name and hide both arrows.
void PokemonFakeLeaderboardElement::SetRank(int _rank, const std::string& namee, bool rankup) {
  rank = _rank;
  parts_.rankText.setText("#" + std::to_string(_rank));
  if (mainBoard_ && _rank == mainBoard_->currentRank()) {
    parts_.nameText.setText(PlayerNameText());
    parts_.rankUpObj.setActive(rankup);
    parts_.rankDownObj.setActive(!rankup);
  } else {
    parts_.nameText.setText(namee);
    ResetStatus();
  }
}

void PokemonFakeLeaderboardElement::ResetStatus() {
  parts_.rankUpObj.setActive(false);
  parts_.rankDownObj.setActive(false);
}

void PokemonFakeLeaderboardElement::MoveDown(float time) {
  ++index;
  engine::RectNode* r = &parts_.rectTransform;
  // Stops the previous slide first, so it cannot keep writing y after the wrap below or alongside
  // the new slide.
  engine::tw::killTarget(r);
  const auto& ys = mainBoard_->originYs();
  if (index >= static_cast<int>(ys.size())) {
    index = 0;
    r->anchoredPosition.y = ys.front();
    // The bottom row becomes the new top row, eight places better. With ranks 97 to 104 shown, the
    // row at 104 jumps to the top slot as 96.
    SetRank(rank - PokemonFakeLeaderboard::kRows, mainBoard_->RandomName(), true);
    return;
  }
  engine::tw::to([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; },
                 ys[static_cast<std::size_t>(index)], time)
      .ease(engine::Ease::Linear)
      .target(*this)
      .key(r);
}

void PokemonFakeLeaderboardElement::MoveUp(float time) {
  --index;
  engine::RectNode* r = &parts_.rectTransform;
  engine::tw::killTarget(r);
  const auto& ys = mainBoard_->originYs();
  if (index < 0) {
    // Mirror of the wrap in MoveDown: with ranks 97 to 104 shown, the row at 97 drops to the last
    // slot as 105.
    index = static_cast<int>(ys.size()) - 1;
    r->anchoredPosition.y = ys.back();
    SetRank(rank + PokemonFakeLeaderboard::kRows, mainBoard_->RandomName(), false);
    return;
  }
  engine::tw::to([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; },
                 ys[static_cast<std::size_t>(index)], time)
      .ease(engine::Ease::Linear)
      .target(*this)
      .key(r);
}

const std::string& PokemonFakeLeaderboardElement::Name() const { return parts_.nameText.text; }
const std::string& PokemonFakeLeaderboardElement::RankText() const { return parts_.rankText.text; }
bool PokemonFakeLeaderboardElement::UpShown() const { return parts_.rankUpObj.activeSelf(); }
bool PokemonFakeLeaderboardElement::DownShown() const { return parts_.rankDownObj.activeSelf(); }
float PokemonFakeLeaderboardElement::Y() const { return parts_.rectTransform.anchoredPosition.y; }

// ---- board ----

void PokemonFakeLeaderboard::Init(const Parts& parts) {
  parts_.emplace(parts);
  originYs_.reserve(kRows);  // filled when the board opens, without allocating then
}

const std::string& PokemonFakeLeaderboard::RandomName() {
  const auto& names = parts_->names;
  if (names.empty()) {
    // Kept in a member because the method returns a reference; the next fallback draw overwrites
    // it, so callers must use or copy the name first.
    fallbackName_ = "Player" + std::to_string(parts_->rng.range(1000, 10000));
    return fallbackName_;
  }
  return names[static_cast<std::size_t>(parts_->rng.range(0, static_cast<int>(names.size())))];
}

void PokemonFakeLeaderboard::awake() {
  if (!parts_) return;
  // A stored place below 1 (corrupt) reads as 1.
  const int p = std::max(1, PreferencesManager::PlayerRanking());
  // Set before the rows are filled, since SetRank compares each rank with currentRank_.
  playerRank = currentRank_ = p;
  originYs_.clear();
  for (int i = 0; i < kRows; ++i) {
    PokemonFakeLeaderboardElement* e = parts_->elements[static_cast<std::size_t>(i)];
    if (!e) continue;
    e->Init(*this, i);
    // The player sits in the fourth row when there is room above: place 100 gives 97 to 104.
    // Places 1 and 2 would start below zero, so the ranks then equal the row numbers.
    e->SetRank(p - 3 < 0 ? i : i + p - 3, RandomName(), false);
    // SetRank has just lit the down arrow on the player's row; no result has been shown yet, so it
    // is cleared.
    e->ResetStatus();
    originYs_.push_back(e->Y());
  }
  parts_->showRank.setActive(false);
}

void PokemonFakeLeaderboard::SetStatus(bool up) {
  parts_->upStatus.setActive(up);
  parts_->downStatus.setActive(!up);
}

void PokemonFakeLeaderboard::UpRank(int val) { Begin(true, val); }
void PokemonFakeLeaderboard::DownRank(int val) { Begin(false, val); }

void PokemonFakeLeaderboard::Begin(bool up, int val) {
  if (!parts_) return;
  up_ = up;
  val = std::max(0, val);
  BehaviourExtension::CallWithDelayTime(*this, 0.5f, [this, val] {
    SetStatus(up_);
    const int moved = up_ ? Wallet::SaturatingAdd(playerRank, -static_cast<std::int64_t>(val))
                          : Wallet::SaturatingAdd(playerRank, val);
    // The final place is known before the rows scroll, so a row that wraps onto it is labelled as
    // the player's. Climbing 10 from 100 gives 90, which the seventh step brings in at the top.
    currentRank_ = std::max(1, moved);
    PreferencesManager::SetPlayerRanking(currentRank_);
    // The count stops at 3 or later, which keeps the top row's rank from going negative. Climbing
    // 10 from place 5 gives -5: place 1 is stored and the count stops at 3.
    stopValue_ = std::max(3, moved);
    parts_->showRank.setActive(true);
    parts_->showRank.transform().setLocalScale(engine::vec3(1.0f));
    engine::tw::scale(parts_->showRank, up_ ? 1.2f : 1.12f, 0.1f);
    ShowNumber();
    counting_ = true;
    Step();
  });
}

void PokemonFakeLeaderboard::ShowNumber() { parts_->showRankText.setText("#" + std::to_string(playerRank)); }

// Reschedules itself until playerRank reaches stopValue_. The delay equals the slide time, so ten
// places at 0.05 seconds each take about half a second. A zero change on a place of 3 or more ends
// on the first call.
void PokemonFakeLeaderboard::Step() {
  const bool more = up_ ? stopValue_ < playerRank : playerRank < stopValue_;
  if (!more) {
    counting_ = false;
    engine::tw::scale(parts_->showRank, 1.0f, 0.1f).onComplete([this] { parts_->showRank.setActive(false); });
    return;
  }
  for (PokemonFakeLeaderboardElement* e : parts_->elements) {
    if (!e) continue;
    if (up_)
      e->MoveDown(speed);
    else
      e->MoveUp(speed);
  }
  playerRank += up_ ? -1 : 1;
  ShowNumber();
  BehaviourExtension::CallWithDelayTime(*this, speed, [this] { Step(); });
}

}  // namespace petloom
