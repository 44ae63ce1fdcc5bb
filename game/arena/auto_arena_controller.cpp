/*
 * Runs one arena round after another as a small state machine driven by AutoArenaEvent. Init
 * arranges the board, a start press moves to PreFight, a delayed call moves to Fighting, and a
 * win, a loss or the time limit moves to Decided; ReInit then leads back to Init. Each handler
 * checks phase_ first, so late or repeated events cannot start or score a round twice. Parts may
 * be missing, and the steps that need them are then skipped.
 */
#include "game/arena/auto_arena_controller.h"

#include "engine/camera/virtual_camera.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/arena/arena_line_up.h"
#include "game/arena/drag_and_drop_controller.h"
#include "game/arena/select_auto_pet_fight_palette_ui.h"
#include "game/arena/slot_controller.h"
#include "game/arena/tut5_controller.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/event_register.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"

namespace petloom {

namespace {
void SetCamera(engine::VirtualCamera* cam, bool on) {
  if (cam) cam->gameObject().setActive(on);
}
}  // namespace

void AutoArenaController::onEnable() {
  // listening_ keeps the registration to one, so an event is not handled twice if enabling is
  // repeated.
  if (!listening_) {
    EventRegister::EventStartListening<AutoArenaEvent>(this);
    listening_ = true;
  }
}

void AutoArenaController::onDisable() {
  if (listening_) {
    EventRegister::EventStopListening<AutoArenaEvent>(this);
    listening_ = false;
  }
}

void AutoArenaController::start() { Init(); }

void AutoArenaController::OnEvent(AutoArenaEvent e) {
  switch (e.eventType) {
    case AutoArenaEventType::Start:
      OnStartGame();
      break;
    case AutoArenaEventType::Win:
      OnWin();
      break;
    case AutoArenaEventType::Lose:
      OnLose();
      break;
    case AutoArenaEventType::ReInit:
      Init();
      break;
  }
}

void AutoArenaController::Init() {
  // A ReInit can arrive during the pre-fight second; without the cancel, the old call would still
  // be waiting when the next round begins.
  BehaviourExtension::Cancel(startCall_);
  phase_ = Phase::Arranging;
  fightTime_ = 0.0f;
  if (parts_.dragAndDropController) parts_.dragAndDropController->setEnabled(true);
  SetCamera(parts_.defaultVirtualCamera, true);
  SetCamera(parts_.fightVirtualCamera, false);
  if (parts_.winConfettiEffect) parts_.winConfettiEffect->setActive(false);
  AdvancedObserver::TriggerEvent(soundThemeArena);
  // Read again at each set-up. Without a lineUp override, a win at level 3 stores 4 and the next
  // Init places the line-up of level 4, while a loss places level 3 again.
  levelAutoMonstersData = parts_.lineUp ? parts_.lineUp()
                                        : ArenaLineUpForLevel(GameConfigsSO::Instance().arenaLevels,
                                                              PreferencesManager::AutoFightLevel());
  if (SlotController* board = parts_.slotController) {
    // The board is initialised before the enemies are added, since they need its slots to go into.
    board->Init();
    for (const auto& entry : levelAutoMonstersData.autoPetFights) board->AddEnemyToRandomSlot(entry);
  }
  if (parts_.SelectAutoMonsterPaletteController) parts_.SelectAutoMonsterPaletteController->Init();
}

void AutoArenaController::OnStartGame() {
  if (phase_ != Phase::Arranging) return;  // a second start press does nothing
  phase_ = Phase::PreFight;
  fightTime_ = 0.0f;
  if (parts_.tut5Controller && parts_.tut5Controller->isTut) parts_.tut5Controller->CompleteSequence3();
  if (DragAndDropController* drag = parts_.dragAndDropController) {
    // A fighter still being dragged is let go of before dragging is disabled, so no drag is left
    // open during the fight.
    drag->CancelDrag();
    drag->setEnabled(false);
  }
  SetCamera(parts_.defaultVirtualCamera, false);
  SetCamera(parts_.fightVirtualCamera, true);
  if (parts_.SelectAutoMonsterPaletteController) parts_.SelectAutoMonsterPaletteController->OnStartGame();
  if (parts_.slotController) parts_.slotController->PreStartBattle();
  startCall_ = BehaviourExtension::CallWithDelayTime(*this, START_DELAY, [this] {
    // Checked again because the phase may have changed during the delay, for instance by a result
    // arriving in PreFight.
    if (phase_ != Phase::PreFight) return;
    phase_ = Phase::Fighting;
    AdvancedObserver::TriggerEvent(soundStart);
    if (parts_.slotController) parts_.slotController->StartBattle();
  });
}

void AutoArenaController::OnWin() {
  // A result counts in PreFight and Fighting. In Arranging it would belong to a round already
  // reset, and in Decided it would raise the level a second time.
  if (phase_ == Phase::Decided || phase_ == Phase::Arranging) return;
  phase_ = Phase::Decided;
  AdvancedObserver::TriggerEvent(soundCheers);
  PreferencesManager::SetAutoFightLevel(PreferencesManager::AutoFightLevel() + 1);
  if (parts_.winConfettiEffect) parts_.winConfettiEffect->setActive(true);
}

void AutoArenaController::OnLose() {
  if (phase_ == Phase::Decided || phase_ == Phase::Arranging) return;
  phase_ = Phase::Decided;
  AdvancedObserver::TriggerEvent(soundBooh);
}

void AutoArenaController::update() {
  if (phase_ != Phase::PreFight && phase_ != Phase::Fighting) return;
  fightTime_ += engine::Time::deltaTime();
  // The clock starts at the start press, so the 120 s include the 1 s pre-fight step.
  if (fightTime_ < FIGHT_TIME_LIMIT) return;
  engine::Log::warnf("arena: the fight was not decided after {} s; it ends with no result", FIGHT_TIME_LIMIT);
  // Set before the event goes out, so a Win or Lose that arrives before Init has run is ignored.
  phase_ = Phase::Decided;
  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::ReInit));
}

}  // namespace petloom
