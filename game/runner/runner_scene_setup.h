#pragma once
// Builds the runner (character figure, cart with its layers, contact volumes,
// effects, camera targets) under a level parent, and the in-run HUD (start hint,
// touch field) under an interface parent, wired together.
// The scene builder calls this and hands the results to the level and the flow.
#include "engine/scene/world.h"

namespace petloom {

class AutoplayBot;
class FixedTouchField;
class IngameHud;
class PlayerCartController;
class PlayerController;
class PlayerInput;

struct RunnerSetupOptions {
  bool autoplay = false;        // add the bot that presses and steers
  float normalStep = 20.0f;     // run speed, units per second
  float stunStep = 10.0f;
  float jumpHeight = 4.0f;      // world units the runner rises on a jump pad
  float roadHalfWidth = 2.8f;   // steering bounds: [-w, w]
  float steeringGain = 0.15f;   // road units per scaled pointer unit (at most 1)
  float touchScale = 0.1f;      // pointer pixels to scaled pointer units
  int hudSortingOrder = 10;
};

struct RunnerSetup {
  PlayerController* player = nullptr;
  PlayerCartController* cart = nullptr;
  PlayerInput* input = nullptr;
  FixedTouchField* touchField = nullptr;
  IngameHud* hud = nullptr;
  AutoplayBot* bot = nullptr;
  engine::GameObject* runnerRoot = nullptr;
  engine::GameObject* steeredHolder = nullptr;
  engine::GameObject* cameraFollowTarget = nullptr;  // rides with the runner along the road
  engine::GameObject* cameraLookTarget = nullptr;    // on the character, follows the steering too
  engine::GameObject* hudRoot = nullptr;
};

// `hudParent` none: the HUD gets a canvas of its own at the root.
RunnerSetup BuildRunner(engine::World& world, engine::GameObject* levelParent, engine::GameObject* hudParent,
                        const RunnerSetupOptions& options = {});

}  // namespace petloom
