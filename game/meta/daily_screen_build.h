#pragma once
// Builds the daily-rewards service (outside `parent`, so it runs while a battle hides
// the gameplay) and the daily screen on its own canvas under `parent`, hidden until
// opened. The main HUD's daily button opens it through `open`; once the HUD exists the
// scene connects the service with the button's notice dot.
#include <functional>

#include "engine/scene/world.h"

namespace petloom {

class DailyRewardsService;
class DailyScreen;

struct DailyScreenOptions {
  int sortingOrder = 62;
};

struct DailyScreens {
  DailyRewardsService* service = nullptr;
  DailyScreen* screen = nullptr;
  std::function<void()> open;
};

DailyScreens BuildDailyScreens(engine::World& w, engine::GameObject* parent, const DailyScreenOptions& options = {});

}  // namespace petloom
