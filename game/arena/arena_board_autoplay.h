#pragma once
// The bot's arena play. While the line-up is arranged it puts the player's strongest
// fighters (by maximum health × damage, ties to the earlier card) on the unlocked slots
// in slot order, waits `startDelay` seconds, and presses start through the same action
// as the start button. When the fight is decided it reports the result once; claiming
// the reward and going back are the HUD's. It draws no random numbers of its own, so a
// seed gives the same fights.
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "game/arena/arena_board_setup.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class PlayerAutoPetFightController;
class PlayerAutoPetPool;

class ArenaBoardAutoplay : public engine::Component, public EventListener<AutoArenaEvent> {
 public:
  struct Parts {
    ArenaBoard board;
    PlayerAutoPetPool* pool = nullptr;
    engine::GameObject* dragHolder = nullptr;
    std::function<void()> onStartPressed;
    std::function<void(bool won)> onResult;
  };
  void Bind(Parts parts) { parts_ = std::move(parts); }

  float startDelay = 0.5f;

  // The fighters the bot puts on the board, strongest first (as many as open slots).
  static void ChooseLineUp(const std::vector<PlayerAutoPetFightController*>& fighters, std::size_t openSlots,
                           std::vector<PlayerAutoPetFightController*>& out);
  int Placed() const { return placed_; }

  void OnEvent(AutoArenaEvent e) override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void Place();
  Parts parts_;
  bool arranged_ = false;
  bool started_ = false;
  bool reported_ = true;
  float wait_ = 0.0f;
  int placed_ = 0;
  bool listening_ = false;
  std::vector<PlayerAutoPetFightController*> chosen_;
};

// Adds the bot to a board built by BuildArenaBoard (under the board's root).
ArenaBoardAutoplay& AddArenaBoardAutoplay(const ArenaBoard& board, std::function<void()> onStartPressed,
                                std::function<void(bool won)> onResult);

}  // namespace petloom
