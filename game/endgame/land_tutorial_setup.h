#pragma once
// Builds the land's tutorial: a hint per step (a bobbing pointer over the area it
// teaches, with its caption), the hand beside the complete button (donePanel), the
// ground arrow from the runner, and the EndgameTutorials that runs them.
//   step 2  "tut_feed_pet"         feed areas (the follower nest's first)
//   step 3  "tut_upgrade_pet"      health and attack areas (the follower nest's first)
//   step 6  "tut_fight_trainer"    the trainers' fight areas, island by island
//   step 4  "tut_finish_level"     the finish pad; donePanel "tut_complete_button"
// A world hint stands at the first of its areas that is shown. The screen hint is drawn
// just above the complete button and under every popup of the HUD.
#include <vector>

#include "engine/scene/world.h"

namespace engine {
class RectNode;
}

namespace petloom {

class EndgameTutorials;
class TutIndicator;

struct LandTutorialTargets {
  std::vector<engine::GameObject*> feed, upgrade, fight, finish;
  engine::GameObject* hudCanvas = nullptr;       // donePanel goes on it
  engine::RectNode* completeButton = nullptr;    // donePanel points at it
  engine::GameObject* runner = nullptr;          // the arrow's start
};

struct LandTutorialSetup {
  EndgameTutorials* tutorials = nullptr;
  TutIndicator* arrow = nullptr;
  engine::GameObject* tutorial2 = nullptr;
  engine::GameObject* tutorial3 = nullptr;
  engine::GameObject* tutorial4 = nullptr;
  engine::GameObject* tutorial6 = nullptr;
  engine::GameObject* donePanel = nullptr;
};

LandTutorialSetup BuildLandTutorials(engine::World& w, engine::GameObject& landRoot, const LandTutorialTargets& t);

}  // namespace petloom
