#pragma once
// The in-run part of the heads-up display: the start hint (hidden once the run
// starts) and the run's touch field. Money and keys are the main HUD's.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_links.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace petloom {

class FixedTouchField;
class PlayerInput;

class IngameHud : public engine::Component,
                  public IIngameHUDController,
                  public EventListener<IngameEvent> {
 public:
  engine::Ref<engine::GameObject> startHint;
  engine::Ref<FixedTouchField> touchField;
  engine::Ref<PlayerInput> playerInput;

  void HideStartHint() override;
  void HideRunInput() override;
  void ReInit() override;

  void OnEvent(IngameEvent event) override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace petloom
