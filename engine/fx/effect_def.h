#pragma once
// A particle effect as authored in assets/fx/<name>.json:
//   {"mesh":"box", "count":40, "rate":0, "loop":false, "duration":0.2,
//    "lifetime":[0.8,1.4], "speed":[3,6], "gravity":9.8, "drag":0.5,
//    "size":[0.18,0.18,0], "alpha":[1,1,0], "spin":[90,360], "sizeJitter":0.3,
//    "colors":["#ff5a5a","#ffd23f"], "emissive":false, "space":"world",
//    "shape":{"type":"cone","radius":0.2,"angle":35}, "unscaled":false}
// count particles are emitted at the start of each cycle, rate more per second
// while the cycle runs; a looping effect starts a new cycle every `duration`.
// size and alpha are curves over a particle's life (2 to 4 evenly spaced keys).
// Every field is optional; a bad field is reported with the file and field name
// and keeps its default.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/mesh.h"
#include "engine/storage/json.h"

namespace engine {

enum class EmitShape : std::uint8_t {
  Point,   // every direction from one point
  Sphere,  // from inside a ball of `radius`, outwards
  Cone,    // around +Y within `angle` degrees, from a disc of `radius`
  Ring,    // outwards in the XZ plane from a circle of `radius` (shock waves)
  Box,     // from inside a box of `size`, upwards within `angle`
};

// A piecewise linear curve over [0, 1] with up to four evenly spaced keys.
struct LifeCurve {
  std::array<float, 4> keys{1.0f, 1.0f, 1.0f, 1.0f};
  std::uint8_t count = 2;
  float at(float t) const;
};

struct EffectDef {
  static constexpr int kMaxCapacity = 1024;
  static constexpr int kMaxColors = 8;

  std::string name = "default";
  MeshId mesh{0};  // primitive box
  int count = 12;
  float rate = 0.0f;
  bool loop = false;
  float duration = 0.5f;
  vec2 lifetime{0.6f, 1.0f};
  vec2 speed{1.5f, 3.0f};
  float gravity = 0.0f;  // units/s^2 pulling towards -Y
  float drag = 0.0f;     // fraction of velocity lost per second
  LifeCurve size{{0.15f, 0.0f, 0.0f, 0.0f}, 2};
  LifeCurve alpha{{1.0f, 1.0f, 0.0f, 0.0f}, 3};
  float sizeJitter = 0.0f;  // each particle's size is scaled by 1 +- jitter
  vec2 spin{0.0f, 0.0f};    // degrees per second
  std::array<Color, kMaxColors> colors{};
  int colorCount = 1;
  bool emissive = false;
  bool localSpace = false;  // particles follow the effect's transform
  bool unscaledTime = false;
  EmitShape shape = EmitShape::Cone;
  float radius = 0.0f;
  float angle = 25.0f;  // degrees
  vec3 boxSize{1.0f};
  int capacity = 12;  // derived: most particles alive at once

  EffectDef();
  // Particles that can be alive at once, from count, rate and the longest lifetime.
  int computeCapacity() const;
};

using EffectDefPtr = std::shared_ptr<const EffectDef>;

// Reads an effect. Problems are logged naming `source` and the field (and appended to
// messages when given); a bad field keeps its default, an unusable document gives the
// default effect with name `name`.
EffectDef parseEffect(const Json& doc, std::string_view source, std::string_view name,
                      std::vector<std::string>* messages = nullptr);
EffectDef parseEffectText(std::string_view text, std::string_view source, std::string_view name,
                          std::vector<std::string>* messages = nullptr);

}  // namespace engine
