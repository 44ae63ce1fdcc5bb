#pragma once
// "Fight-Scene", loaded on top of the main scene for a trainer battle. Until the
// battle itself is built this is a placeholder arena: a floor, two fighters facing
// each other, a caption, and three buttons ("FightScene/Win", "FightScene/Lose",
// "FightScene/Decline") that end the battle with that outcome.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/scene_manager.h"

namespace petloom {

// Ends the placeholder battle: stores the outcome and asks for the unload.
class FightScenePlaceholder : public engine::Component {
 public:
  // The fight begins as soon as the scene shows: time runs again.
  void start() override;
  void End(std::uint8_t battleStatus);
};

void buildFightScene(engine::World& world, const engine::Scene& scene);

}  // namespace petloom
