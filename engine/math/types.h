#pragma once
// Vector, quaternion and matrix types shared by the whole engine (glm underneath).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using ivec2 = glm::ivec2;
using quat = glm::quat;
using mat4 = glm::mat4;
using mat3 = glm::mat3;

// An RGBA colour in 0..1.
using Color = glm::vec4;
}  // namespace engine
