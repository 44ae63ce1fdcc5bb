#pragma once
// Small helpers for building the road objects' looks from primitives.
#include <string>

#include "engine/math/types.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom::road_look {

engine::Color hex(unsigned rgb, float alpha = 1.0f);

// A child drawn as one primitive mesh in one colour.
engine::GameObject& block(engine::World& w, engine::GameObject* parent, const std::string& name, const char* mesh,
                          engine::vec3 pos, engine::vec3 size, engine::Color color,
                          engine::vec3 euler = engine::vec3(0.0f));

// Re-colours a primitive child drawn by one mesh (keeps the mesh).
void recolour(engine::GameObject& o, const char* mesh, engine::Color color);

}  // namespace petloom::road_look
