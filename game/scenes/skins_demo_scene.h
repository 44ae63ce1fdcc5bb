#pragma once
#include "engine/scene/scene_manager.h"

namespace petloom {
// "SkinsDemo": the runner in each of the ten character skins in a row, some wearing
// attach items. "SkinScreenDemo" / "SkinItemsDemo": the skin screen on its character
// or attach-item tab. "IconsDemo": every icon of the game in a grid. The screens show a
// sample player (some skins owned, items collected and owned) kept in memory: the
// player's own store is not read or written while a demo runs.
void buildSkinsDemoScene(engine::World& world, const engine::Scene& scene);
void buildSkinScreenDemoScene(engine::World& world, const engine::Scene& scene);
void buildSkinItemsDemoScene(engine::World& world, const engine::Scene& scene);
void buildIconsDemoScene(engine::World& world, const engine::Scene& scene);
}  // namespace petloom
