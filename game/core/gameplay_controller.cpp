/*
 * Drives the main scene through its runs. Init builds the stored level, OnEvent passes the bus
 * records to the private steps, and OnRestartGame leads back to Init after a delay. The stored
 * level number links the runs: OnStartEndgame advances it and the next Init reads it. Two pending
 * calls, hideLevel_ and restartInit_, can overlap a restart, so their handles are kept to cancel
 * or test them.
 */
#include "game/core/gameplay_controller.h"

#include "engine/camera/camera_brain.h"
#include "engine/app/frame_report.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/core/behaviour_extension.h"
#include "game/core/event_register.h"
#include "game/core/object_pools.h"
#include "game/core/saturating.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {

// An unset or destroyed camera is skipped, so a scene may leave some of them out.
void setCamera(const engine::Ref<engine::VirtualCamera>& camera, bool on) {
  if (auto* c = camera.get()) c->gameObject().setActive(on);
}

template <class Pool>
void cleanPool() {
  // A pool that has no instance is passed over.
  if (auto* pool = Pool::Instance()) pool->CleanPool();
}

}  // namespace

void GameplayController::onEnable() {
  EventRegister::EventStartListening<IngameEvent>(this);
  // The hook is static and can outlive this component, so the callback goes through a Ref and
  // checks it before the call.
  engine::Ref<GameplayController> self(this);
  showPetCameraHook_ = ShowPetCameraAction.add([self](bool show) {
    if (auto* c = self.get()) c->ShowPetCameraFunc(show);
  });
}

void GameplayController::onDisable() {
  EventRegister::EventStopListening<IngameEvent>(this);
  // Must mirror onEnable: a callback left in the static signal would make the next enable add a
  // second one, and each request would then switch the cameras twice.
  ShowPetCameraAction.remove(showPetCameraHook_);
  showPetCameraHook_ = 0;
}

// Looks the controller up afresh on each call and returns null when there is none, so callers must
// test the result. The warning flag is never reset, so only the first skipped step is named in the
// log.
ILevelController* GameplayController::level(const char* step) {
  ILevelController* lc = levelController.get();
  if (!lc && !warnedLevel_) {
    warnedLevel_ = true;
    engine::Log::warnf("GameplayController \"{}\": no level controller in the scene; skipping {} (and later level steps)",
                       gameObject().name(), step);
  }
  return lc;
}

IIngameHUDController* GameplayController::hud(const char* step) {
  IIngameHUDController* h = ingameHUDController.get();
  if (!h && !warnedHud_) {
    warnedHud_ = true;
    engine::Log::warnf("GameplayController \"{}\": no in-run HUD in the scene; skipping {} (and later HUD steps)",
                       gameObject().name(), step);
  }
  return h;
}

void GameplayController::Init() {
  if (ILevelController* lc = level("the level build")) {
    auto asset = GameConfigsSO::Instance().GetLevel(PreferencesManager::Level());
    // The end of the previous run may have deactivated the level object, so it is switched on
    // before the build.
    lc->LevelObject().setActive(true);
    lc->Init(std::move(asset));
  }
  // All four cameras are set, whatever inspection or run was going on, so that only the begin
  // camera stays active.
  setCamera(cameraBegin, true);
  setCamera(cameraGameplay, false);
  setCamera(cameraCharacterInspect, false);
  setCamera(cameraPetFollowInspect, false);
  // The runner is back at the start of a new track: jump there rather than sweep
  // back along the whole road.
  if (auto* brain = engine::CameraBrain::current()) brain->cut();
}

void GameplayController::OnEvent(IngameEvent event) {
  switch (event.gameEventType) {
    case IngameEventType::StartGame:
      OnStartGame();
      break;
    case IngameEventType::LoseGame:
      OnLoseGame();
      break;
    case IngameEventType::StartEndgame:
      OnStartEndgame();
      break;
    case IngameEventType::RestartGame:
      OnRestartGame();
      break;
    // Listed without a default, so a compiler that checks switches can point out a new event type
    // that is not handled here.
    case IngameEventType::NoInternetConnect:
    case IngameEventType::FinishEndgame:
      break;
  }
}

void GameplayController::OnStartGame() {
  setCamera(cameraBegin, false);
  setCamera(cameraGameplay, true);
  // Reported before the level check, so the start is counted even when the scene has no level
  // controller.
  AnalyticsManager::PushEventLevelStart(PreferencesManager::Level());
  if (ILevelController* lc = level("the start of the run")) {
    lc->StartRun();
    lc->StartPetFollow();
  }
  if (IIngameHUDController* h = hud("hiding the start hint")) h->HideStartHint();
}

// Leaves the stored level alone, so a restart after a loss builds the same level number again.
void GameplayController::OnLoseGame() { AnalyticsManager::PushEventLevelLose(PreferencesManager::Level()); }

void GameplayController::OnStartEndgame() {
  // A land may raise it again (a trigger on the cart's way): the level advances once per run.
  if (endgameStarted_) return;
  endgameStarted_ = true;
  if (IIngameHUDController* h = hud("hiding the run input")) h->HideRunInput();
  // Advanced here rather than at the restart, because Init only reads the stored number. The value
  // is read back afterwards, so the milestone below follows what was really stored.
  PreferencesManager::SetLevel(saturating::Increment(PreferencesManager::Level()));
  const int reached = PreferencesManager::Level();

  BehaviourExtension::Cancel(hideLevel_);
  // A restart cancels this call. If the restart comes 0.5 s after the end of the track, the
  // rebuild follows at 0.8 s, and a hide still pending would switch the new level off at 1.0 s.
  // The link is read again inside the callback because the level may be gone by then.
  hideLevel_ = BehaviourExtension::CallWithDelayTime(*this, LEVEL_HIDE_DELAY, [this] {
    if (ILevelController* lc = levelController.get()) lc->LevelObject().setActive(false);
  });

  // Uses the level reached, not the one just finished: completing level 3 stores 4 and sends
  // "af_pass_level_4", while reaching 5 sends nothing.
  const std::string_view milestone = MilestoneEventName(reached);
  if (!milestone.empty()) {
    AnalyticsManager::LogEvent(milestone);
    AnalyticsManager::SendAttributionEvent(milestone);
  }
}

void GameplayController::OnRestartGame() {
  // A second restart while one is under way would rebuild the road twice.
  if (BehaviourExtension::IsPending(restartInit_)) return;
  // The first level is over: from here on --stats counts the heap allocations of each frame.
  engine::FrameReport::endWarmUp();
  // Lets the next run handle StartEndgame again.
  endgameStarted_ = false;
  // A level hidden late by a pending end-of-track call would hide the rebuilt one.
  BehaviourExtension::Cancel(hideLevel_);
  if (ILevelController* lc = level("the level reset")) lc->ResetLevel();
  cleanPool<SingletonDynamicObjectPool>();
  cleanPool<SingletonMonsterOnRoadPool>();
  cleanPool<SingletonMonsterProjectilePool>();
  if (IIngameHUDController* h = hud("re-initialising the in-run HUD")) h->ReInit();
  BehaviourExtension::Cancel(restartInit_);
  // The old level and the pools are cleared at once, but the build waits 0.3 s. While this call is
  // pending, further restart events are ignored.
  restartInit_ = BehaviourExtension::CallWithDelayTime(*this, RESTART_INIT_DELAY, [this] { Init(); });
}

void GameplayController::StartInspectCharacter() {
  setCamera(cameraBegin, false);
  setCamera(cameraCharacterInspect, true);
}

// Returns to the begin camera, not to the one active before, so inspection is meant to start from
// the begin view.
void GameplayController::StopInspectCharacter() {
  setCamera(cameraCharacterInspect, false);
  setCamera(cameraBegin, true);
}

void GameplayController::StartInspectPetFollow() {
  setCamera(cameraBegin, false);
  setCamera(cameraPetFollowInspect, true);
}

void GameplayController::StopInspectPetFollow() {
  setCamera(cameraPetFollowInspect, false);
  setCamera(cameraBegin, true);
}

void GameplayController::ShowPetCameraFunc(bool show) {
  if (show)
    StartInspectPetFollow();
  else
    StopInspectPetFollow();
}

std::string_view GameplayController::MilestoneEventName(int level) {
  switch (level) {
    case 2:
      return "af_pass_level_2";
    case 4:
      return "af_pass_level_4";
    case 9:
      return "af_pass_level_9";
    case 14:
      return "af_pass_level_14";
    default:
      return {};
  }
}

}  // namespace petloom
