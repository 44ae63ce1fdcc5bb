#pragma once
// The in-run part of the heads-up display: the start hint (hidden once the run
// starts), the run's touch field, and the money and key counters showing the stored
// values (refreshed on every HUDEvent).
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_links.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace petloom {

class FixedTouchField;
class PlayerInput;

class IngameHud : public engine::Component,
                  public IIngameHUDController,
                  public EventListener<HUDEvent>,
                  public EventListener<IngameEvent> {
 public:
  engine::Ref<engine::GameObject> startHint;
  engine::Ref<FixedTouchField> touchField;
  engine::Ref<PlayerInput> playerInput;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> keyText;

  void HideStartHint() override;
  void HideRunInput() override;
  void ReInit() override;
  void RefreshCounters();

  void OnEvent(HUDEvent event) override;
  void OnEvent(IngameEvent event) override;
  void onEnable() override;
  void onDisable() override;

 private:
  int shownMoney_ = -1;
  int shownKeys_ = -1;
};

}  // namespace petloom
