#pragma once
// "Arena-Scene", loaded on top of the main scene from the main HUD's arena button: the
// auto arena's floor, cameras, sounds and screen, with the board built into it.
#include "engine/scene/scene_manager.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom {

struct ArenaBoardPlace;

// The shipped board (fighters, slots, palette, drag and drop), with the board's bot
// when the place asks for autoplay.
void BuildShippedArenaBoard(engine::World& w, engine::GameObject& parent, const ArenaBoardPlace& place);
void buildArenaScene(engine::World& world, const engine::Scene& scene);

}  // namespace petloom
