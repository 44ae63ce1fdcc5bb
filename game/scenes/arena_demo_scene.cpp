#include "game/scenes/arena_demo_scene.h"

#include "engine/camera/camera.h"
#include "game/arena/arena_autoplay.h"
#include "game/arena/arena_board_setup.h"
#include "game/arena/auto_arena_controller.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/scenes/ui_build.h"

namespace petloom {

using engine::vec3;

void buildArenaDemoScene(engine::World& w, const engine::Scene&) {
  int raised = 0;
  for (auto& p : GameConfigsSO::Instance().petDatas)
    if (p->arenaFighter && raised < 3 && p->CurrentLevelPet() < 1) {
      p->SetCurrentLevelPet(1);
      ++raised;
    }
  auto& camObj = w.create("Main Camera");
  camObj.transform().setPosition(vec3(0.0f, 30.0f, -27.0f));
  camObj.transform().lookAt(vec3(0.0f, 0.0f, -4.0f));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.isMain = true;
  cam.fov = 50.0f;
  auto& canvas = ui::canvas(w, "ArenaCanvas", 10);
  auto& root = w.create("ArenaDemo");
  ArenaBoardOptions o;
  o.mainCamera = &cam;
  o.uiParent = &canvas;
  o.autoplay = true;
  ArenaBoard board = BuildArenaBoard(w, root, o);
  AutoArenaController* arena = board.controller;
  ArenaAutoplay& bot = AddArenaAutoplay(
      board, [] { AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Start)); },
      [arena](bool) {
        BehaviourExtension::CallWithDelayTime(*arena, 2.0f,
                                              [] { AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::ReInit)); });
      });
  bot.startDelay = 3.0f;
}

}  // namespace petloom
