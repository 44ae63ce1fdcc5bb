#pragma once
// Models composed of primitive parts, read from JSON under assets/models/:
//   {"parts":[{"name":"head","mesh":"sphere","pos":[0,1.6,0],"rot":[0,0,0],
//              "scale":[0.8,0.8,0.8],"pivot":[0,0,0],"color":"#ffcc00",
//              "emission":"#ffffff"}]}
// pos/rot/scale/pivot/color/emission are optional. rot is Euler degrees applied
// Z, then X, then Y. pivot moves the mesh away from the part's origin so a
// rotation (an animator swinging an arm) turns it about pos. A part's local
// matrix is T(pos) * R(rot) * T(pivot) * S(scale). Colours are "#rrggbb[aa]",
// a colour name, or [r,g,b(,a)] in 0..1. Models stand on y = 0 and face +Z.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshLibrary;
class DrawList;

struct ModelPart {
  std::string name;
  MeshId mesh;
  vec3 position{0.0f};
  vec3 rotationDeg{0.0f};
  vec3 scale{1.0f};
  vec3 pivot{0.0f};
  Material material;
  mat4 local{1.0f};
};

struct Model {
  std::string name;
  std::vector<ModelPart> parts;
  vec3 boundsMin{0.0f};  // local bounds over all parts
  vec3 boundsMax{0.0f};
  bool fallback = false;  // true when this is the stand-in for a model that failed to load

  int findPart(std::string_view partName) const;  // -1 when absent
};

// Local matrix of a part with an extra rotation about its origin (for animators).
mat4 modelPartMatrix(const ModelPart& part, const quat& extraRotation);

// Parses a model. Problems are logged (and appended to messages when given) naming
// the source, the part and the field; bad fields fall back to their defaults, an
// unknown mesh draws as a magenta box, and an unusable document gives fallbackModel().
Model parseModel(std::string_view json, std::string_view source, const MeshLibrary& meshes,
                 std::vector<std::string>* messages = nullptr);
Model loadModelFile(const std::string& path, const MeshLibrary& meshes, std::vector<std::string>* messages = nullptr);
Model fallbackModel(const MeshLibrary& meshes);

struct ModelDrawOptions {
  Color tint{1.0f};           // multiplies every part's base colour
  bool castShadow = true;     // one blob for the whole model
  float shadowStrength = 0.55f;
  const mat4* partLocals = nullptr;  // optional posed local matrices, one per part
};

// Adds every part of the model to the list at the given world matrix.
void appendModel(DrawList& list, const Model& model, const mat4& world, const ModelDrawOptions& options = {});

}  // namespace engine
