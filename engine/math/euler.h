#pragma once
// Euler angles in degrees, composed Z first, then X, then Y (R = Ry * Rx * Rz).
// Read-back angles are normalised to [0, 360).
#include "engine/math/types.h"

namespace engine {
quat eulerZXY(vec3 degrees);
vec3 eulerAnglesZXY(const quat& q);
// Wraps an angle in degrees to [0, 360).
float wrap360(float degrees);
}  // namespace engine
