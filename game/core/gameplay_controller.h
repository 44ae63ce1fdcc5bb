#pragma once
// The main scene's game flow: builds the level for the stored level number, reacts
// to the game-flow events, switches the begin, run and inspection cameras, and
// carries the global hooks that connect the selection screens to the runner.
//
// Parts of the scene that are missing (no level controller, no in-run HUD) are
// skipped with one warning each; the rest of the flow goes on.
#include <string_view>

#include "engine/camera/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "engine/ui/signal.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_links.h"

namespace petloom {

class PetSO;

class GameplayController : public engine::Component, public EventListener<IngameEvent> {
 public:
  ComponentLink<ILevelController> levelController;
  ComponentLink<IIngameHUDController> ingameHUDController;
  engine::Ref<engine::VirtualCamera> cameraBegin;
  engine::Ref<engine::VirtualCamera> cameraGameplay;
  engine::Ref<engine::VirtualCamera> cameraCharacterInspect;
  engine::Ref<engine::VirtualCamera> cameraPetFollowInspect;

  // Seconds after a restart before the next level is built.
  static constexpr float RESTART_INIT_DELAY = 0.3f;
  // Seconds after the end of the track before the level object is deactivated.
  static constexpr float LEVEL_HIDE_DELAY = 1.0f;

  // Global hooks: subscribers add and remove themselves; senders go through Invoke,
  // which does nothing while a hook has no subscriber.
  static inline engine::Signal<> CheckItemAction;
  static inline engine::Signal<> SkinChangedAction;
  static inline engine::Signal<> CheckDefaultAttachAction;
  static inline engine::Signal<int> PetFollowChangedAction;
  static inline engine::Signal<PetSO*> DragonClickAction;  // a tap on a nest's pet
  static inline engine::Signal<bool> ShowPetCameraAction;

  template <class... Params, class... Args>
  static void Invoke(engine::Signal<Params...>& hook, Args&&... args) {
    if (!hook.empty()) hook.invoke(std::forward<Args>(args)...);
  }

  void start() override { Init(); }
  void onEnable() override;
  void onDisable() override;

  // Builds the level for the stored level number and shows the begin camera.
  void Init();
  void OnEvent(IngameEvent event) override;

  void StartInspectCharacter();
  void StopInspectCharacter();
  void StartInspectPetFollow();
  void StopInspectPetFollow();
  void ShowPetCameraFunc(bool show);

  // The milestone analytics event for reaching this level number, or empty.
  static std::string_view MilestoneEventName(int level);

 private:
  void OnStartGame();
  void OnLoseGame();
  void OnStartEndgame();
  void OnRestartGame();
  ILevelController* level(const char* step);
  IIngameHUDController* hud(const char* step);

  engine::CallHandle hideLevel_;
  engine::CallHandle restartInit_;
  int showPetCameraHook_ = 0;
  bool endgameStarted_ = false;  // StartEndgame handled for this run
  bool warnedLevel_ = false;
  bool warnedHud_ = false;
};

}  // namespace petloom
