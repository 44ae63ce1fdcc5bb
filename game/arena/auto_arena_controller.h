#pragma once
// The arena's flow (it drives the palette too, which need not listen itself): start-up (the line-up of the stored arena level placed at random,
// the player arranging with drag enabled), the fight (a pre-fight step, then 1 s later
// every fighter walks), and the result. A win raises the stored arena level by one; a
// loss changes nothing. One result per fight: once Win or Lose has been handled, a
// second one is ignored until the arena is set up again.
//
// A fight still undecided after 120 s of game time ends with no result: a warning,
// nothing paid, the arena level unchanged, and the arena set up again (ReInit).
#include <functional>

#include "engine/scene/component.h"
#include "engine/time/scheduler.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/data/auto_pet_fight_so.h"

namespace engine {
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace petloom {

class DragAndDropController;
class SelectAutoPetFightPaletteUI;
class SlotController;
class Tut5Controller;

class AutoArenaController : public engine::Component, public EventListener<AutoArenaEvent> {
 public:
  static constexpr float START_DELAY = 1.0f;
  static constexpr float FIGHT_TIME_LIMIT = 120.0f;

  struct Parts {
    DragAndDropController* dragAndDropController = nullptr;
    SelectAutoPetFightPaletteUI* SelectAutoMonsterPaletteController = nullptr;
    SlotController* slotController = nullptr;
    engine::VirtualCamera* defaultVirtualCamera = nullptr;
    engine::VirtualCamera* fightVirtualCamera = nullptr;
    engine::GameObject* winConfettiEffect = nullptr;
    Tut5Controller* tut5Controller = nullptr;
    // The line-up to place; none = the stored arena level's (see arena_line_up.h).
    std::function<LevelAutoPetFightsData()> lineUp;
  };
  void Bind(Parts parts) { parts_ = std::move(parts); }

  AudioAutoArenaEvent soundThemeArena = AudioAutoArenaEvent::PlayTheme;
  AudioAutoArenaEvent soundStart = AudioAutoArenaEvent::Start;
  AudioAutoArenaEvent soundCheers = AudioAutoArenaEvent::Cheers;
  AudioAutoArenaEvent soundBooh = AudioAutoArenaEvent::Lose;
  LevelAutoPetFightsData levelAutoMonstersData;

  enum class Phase { Arranging, PreFight, Fighting, Decided };

  void Init();
  void OnStartGame();
  void OnWin();
  void OnLose();
  void OnEvent(AutoArenaEvent e) override;

  Phase CurrentPhase() const { return phase_; }
  float FightSeconds() const { return fightTime_; }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  Parts parts_;
  Phase phase_ = Phase::Arranging;
  float fightTime_ = 0.0f;
  bool listening_ = false;
  engine::CallHandle startCall_;
};

}  // namespace petloom
