#pragma once
// Builds a model as a tree of objects, one per part, so animators can pose limbs:
// parts whose names mark them as body, head, arms or legs become the children
// "Body", "Head", "ArmL", "ArmR", "LegL", "LegR" that the pose layer moves; the other
// parts ride on the head (when inside it) or on the body.
#include <string>

#include "engine/render/model.h"
#include "engine/scene/world.h"

namespace engine {

GameObject& spawnModelRig(World& world, GameObject* parent, const Model& model, std::string name);
// Looks the model up in the render world's library (the fallback when unknown).
GameObject& spawnModelRig(World& world, GameObject* parent, std::string_view modelName, std::string name);

}  // namespace engine
