#pragma once
// Builds one nest of the land on its place: the pet's spot, the trainer figure in the
// trainer's colours, the five areas (egg, food, health, attack, fight) in a row in
// front of it with their counters, the close-up camera and the egg's countdown text.
// Only the areas the nest's state needs are shown at a time, so the egg and fight
// areas share the food area's spot.
#include <functional>
#include <memory>

#include "engine/math/types.h"
#include "engine/scene/world.h"

namespace petloom {

class NestSO;
class PetNestController;

struct NestPlacement {
  std::shared_ptr<NestSO> nest;
  engine::vec3 position{0.0f};  // island-local
  float facing = 0.0f;          // yaw of the row of areas, degrees
  float areaTime = 1.0f;        // seconds each area counts down
  float feedingDelayTime = 0.15f;
  bool hasUnlockIsland = false;
  bool hasDelayInspect = false;
  bool followerNest = false;  // the nest of the follower pets (PetFollowNestController)
  std::function<void()> onPlayerWinFighting;
};

PetNestController& BuildPetNest(engine::World& w, engine::GameObject& island, const NestPlacement& place);

}  // namespace petloom
