#pragma once
// Builds the monster dex screen on its own canvas under `parent`, hidden until
// something opens it (MonsterDex::Show()): a title and a close button, a display
// panel showing the dex camera's picture of the selected form (or the silhouette of
// a locked one) over its name, and below it the scrolling list of every form.
// The 3D stage (a stand, the spawn point and the camera, all on the "UI3D" layer) is
// built far from the level and runs only while the screen is shown.
//   MonsterDex& dex = BuildMonsterDexScreen(w, &gameplay, {.onBack = ...});
#include <functional>

#include "engine/scene/world.h"
#include "game/meta/monster_dex.h"

namespace engine {
struct LightParams;
}

namespace petloom {

struct MonsterDexOptions {
  int sortingOrder = 62;
  const engine::LightParams* mainLight = nullptr;  // none: the render world's light
  std::function<void()> onBack;  // after the close button hid the screen (the main HUD's back)
};
MonsterDex& BuildMonsterDexScreen(engine::World& w, engine::GameObject* parent, MonsterDexOptions options);

}  // namespace petloom
