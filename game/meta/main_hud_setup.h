#pragma once
// Builds the main HUD on its own canvas of the main scene: the money counter (top
// right) with the canvas of flying coins above every other screen, the key panel that
// slides in under it, the level strip, the restart button and the row of buttons, and
// wires them to one MainHUDController. The scene builder passes the screens that
// exist (see MainHUDController::Screens) and the fading groups of the in-run and the
// land HUD, which the hide-interface button fades with the main one.
#include "engine/scene/world.h"
#include "game/meta/main_hud_controller.h"
#include "game/meta/main_hud_settings.h"

namespace engine {
class CanvasGroup;
}

namespace petloom {

class IapButton;
class KeyPanel;
class LevelPanel;
class MoneyPanel;
class UIEffectPool;

struct MainHudSetupOptions {
  MainHudSettings settings;
  int sortingOrder = 20;       // above the run's HUD, under the land's
  int coinSortingOrder = 45;   // flying coins pass over the land's panels
  int loadingSortingOrder = 60;  // the cover after a restart, over everything of the main scene
  engine::CanvasGroup* gameplayGroup = nullptr;
  engine::CanvasGroup* endgameGroup = nullptr;
};

struct MainHud {
  MainHUDController* controller = nullptr;
  MoneyPanel* money = nullptr;
  KeyPanel* keys = nullptr;
  LevelPanel* level = nullptr;
  UIEffectPool* coinPool = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* dailyDot = nullptr;  // the daily button's notice dot, hidden until lit
  IapButton* iapButton = nullptr;          // the sale-offer button's timer; its clock is connected later
};

// The coin icon of the interface-effect pool ("UIEffect/Money").
void RegisterHudTemplates();

MainHud BuildMainHud(engine::World& w, engine::GameObject* parent, MainHUDController::Screens screens,
                     const MainHudSetupOptions& options);

}  // namespace petloom
