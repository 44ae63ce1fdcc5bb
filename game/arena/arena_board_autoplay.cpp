/*
 * Plays the player's side of the arranging phase: it puts the strongest fighters into the open
 * slots, waits a moment, then presses start through a callback. The work is spread over frames by
 * update, with arranged_ and started_ letting each step happen once per round until ReInit clears
 * them. Win and Lose events go out through the result callback, at most once per start press.
 */
#include "game/arena/arena_board_autoplay.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/arena/auto_arena_controller.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/arena/player_auto_pet_fight_slot.h"
#include "game/arena/player_auto_pet_pool.h"
#include "game/arena/slot_controller.h"
#include "game/core/event_register.h"

namespace petloom {

void ArenaBoardAutoplay::ChooseLineUp(const std::vector<PlayerAutoPetFightController*>& fighters, std::size_t openSlots,
                                 std::vector<PlayerAutoPetFightController*>& out) {
  out.clear();
  for (auto* f : fighters)
    if (f) out.push_back(f);
  auto power = [](const PlayerAutoPetFightController* f) {
    // Health times damage ranks 100 x 10 = 1000 above 300 x 3 = 900. The product is taken in long
    // long because 100000 x 50000 is already past a 32-bit int.
    return static_cast<long long>(f->maxHealth) * static_cast<long long>(f->currentDamage);
  };
  // Stable, so equally strong fighters keep their pool order and the same pool gives the same
  // line-up.
  std::stable_sort(out.begin(), out.end(), [&](auto* a, auto* b) { return power(a) > power(b); });
  if (out.size() > openSlots) out.resize(openSlots);
}

void ArenaBoardAutoplay::onEnable() {
  if (!listening_) {
    EventRegister::EventStartListening<AutoArenaEvent>(this);
    listening_ = true;
  }
}

void ArenaBoardAutoplay::onDisable() {
  if (listening_) {
    EventRegister::EventStopListening<AutoArenaEvent>(this);
    listening_ = false;
  }
}

void ArenaBoardAutoplay::OnEvent(AutoArenaEvent e) {
  if (e.eventType == AutoArenaEventType::ReInit) {
    // reported_ is left alone here and cleared only at the next start press, so a repeated result
    // arriving after the reset is still dropped.
    arranged_ = started_ = false;
    return;
  }
  if (e.eventType != AutoArenaEventType::Win && e.eventType != AutoArenaEventType::Lose) return;
  if (reported_) return;
  // Set before the callback, so a result event raised from inside it is not reported twice.
  reported_ = true;
  if (parts_.onResult) parts_.onResult(e.eventType == AutoArenaEventType::Win);
}

void ArenaBoardAutoplay::Place() {
  SlotController* board = parts_.board.slots;
  std::vector<PlayerAutoPetFightSlot*> open;
  for (PlayerAutoPetFightSlot* s : board->PlayerSlots())
    if (s->slotStatus != SlotStatus::Lock) open.push_back(s);
  // The line-up is cut to the number of open slots, which keeps open[i] in range below.
  ChooseLineUp(parts_.pool->playerAutoMonsterList, open.size(), chosen_);
  placed_ = 0;
  for (std::size_t i = 0; i < chosen_.size(); ++i) {
    PlayerAutoPetFightController* f = chosen_[i];
    if (f->IsOnGrid()) continue;
    f->gameObject().setActive(true);
    if (parts_.dragHolder) f->gameObject().setParent(parts_.dragHolder, false);
    f->SetModel3D();
    f->ShowHealthBar(true);
    // Only fighters the slot accepts are counted.
    if (open[i]->SetMonsterToSlot(*f)) ++placed_;
  }
}

ArenaBoardAutoplay& AddArenaBoardAutoplay(const ArenaBoard& board, std::function<void()> onStartPressed,
                                std::function<void(bool won)> onResult) {
  engine::GameObject& root = board.controller->gameObject();
  engine::World& w = root.world();
  auto& o = w.create("ArenaBoardAutoplay", &root);
  // Kept inactive until Bind has handed over the parts, so the component does not start work
  // without them.
  o.setActive(false);
  auto& bot = o.addComponent<ArenaBoardAutoplay>();
  ArenaBoardAutoplay::Parts parts;
  parts.board = board;
  // Without a pool, update returns at once and nothing is placed or started. Without a drag
  // holder, the fighters just keep their parent.
  if (engine::GameObject* pool = root.find("PlayerAutoPetPool")) parts.pool = pool->getComponent<PlayerAutoPetPool>();
  parts.dragHolder = root.find("DragHolder");
  parts.onStartPressed = std::move(onStartPressed);
  parts.onResult = std::move(onResult);
  bot.Bind(std::move(parts));
  o.setActive(true);
  return bot;
}

void ArenaBoardAutoplay::update() {
  AutoArenaController* arena = parts_.board.controller;
  if (!arena || !parts_.board.slots || !parts_.pool) return;
  if (arena->CurrentPhase() != AutoArenaController::Phase::Arranging) return;
  if (!arranged_) {
    Place();
    arranged_ = true;
    started_ = false;
    wait_ = 0.0f;
    return;
  }
  if (started_) return;
  wait_ += engine::Time::deltaTime();
  // Start is not pressed with no living fighter on the board. wait_ keeps growing meanwhile, so
  // once the delay is over the press follows as soon as one is there.
  if (wait_ < startDelay || parts_.board.slots->PlayerAlive().empty()) return;
  started_ = true;
  // Both flags change before the callback, since clearing reported_ afterwards would forget a
  // result raised while start is being handled.
  reported_ = false;
  if (parts_.onStartPressed) parts_.onStartPressed();
}

}  // namespace petloom
