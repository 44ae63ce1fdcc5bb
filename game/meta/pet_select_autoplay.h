#pragma once
// The bot's choice of the following pet (--autoplay). A follower pet levels only in
// the land's follower nest, and only the one that follows the cart stands there, so
// once the current follower has reached its last feeding level the bot picks another:
// on the main screen before a run it opens the pet selection panel, waits for it to
// slide in, taps the slot of the owned follower NextFollowerToRaise names, and
// closes the panel; then the bot presses start. With nothing to change it does not
// open the panel. No draw is involved, so a seed gives the same choices.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace petloom {

class AutoplayBot;
class PetSelectPanel;
class PetSO;

// The follower to switch to, or -1 to keep the current one: none while the current
// follower (an owned follower pet) still has feeding levels to go; otherwise the
// first owned follower pet in catalogue order that has, other than the current one.
int NextFollowerToRaise(const std::vector<const PetSO*>& pets, int current);

class PetSelectAutoplay : public engine::Component, public EventListener<IngameEvent> {
 public:
  static constexpr float kLookTime = 0.4f;  // seconds it looks at the panel before each step

  enum class Step { Idle, Open, Tap, Close };

  // Once, by the scene, after whatever else holds the bot's start was connected.
  void Connect(PetSelectPanel& panel, AutoplayBot& bot);

  bool Busy();
  Step CurrentStep() const { return step_; }
  int Changes() const { return changes_; }

  void update() override;
  void onEnable() override;
  void onDisable() override;
  void OnEvent(IngameEvent e) override;

 private:
  engine::Ref<PetSelectPanel> panel_;
  Step step_ = Step::Idle;
  bool decided_ = false;
  int wanted_ = -1;
  float wait_ = 0.0f;
  int changes_ = 0;
  std::vector<const PetSO*> pets_;  // the catalogue, read at each decision
};

}  // namespace petloom
