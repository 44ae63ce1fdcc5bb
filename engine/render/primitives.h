#pragma once
// Generators for the primitive meshes models are built from. Every primitive is
// centred on the origin; sizes are chosen so a part's scale reads as its size:
//   box, rounded box    1 x 1 x 1
//   sphere              diameter 1
//   capsule             diameter 1, height 2 along Y (hemispheres included)
//   cylinder, cone      diameter 1, height 1 along Y (cone apex at +Y)
//   plane               1 x 1 in XZ at y = 0, facing +Y
//   torus               outer diameter 1 in XZ, tube diameter 0.25
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/render/render_quality.h"

namespace engine {

enum class Primitive : std::uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Plane, Torus, RoundedBox, Count };

std::string_view primitiveName(Primitive p);
std::optional<Primitive> primitiveFromName(std::string_view name);

MeshData makeBox();
MeshData makePlane();
MeshData makeSphere(int segments = 24, int rings = 16);
MeshData makeCapsule(int segments = 20, int rings = 12);
MeshData makeCylinder(int segments = 24);
MeshData makeCone(int segments = 24);
MeshData makeTorus(int segments = 32, int tubeSegments = 12);
MeshData makeRoundedBox(float cornerRadius = 0.18f, int cornerSteps = 3);
// The default segment counts above at High (and Auto); at Low spheres, capsules, cones
// and tori have about two thirds of the segments around and fewer rings, rounded boxes
// two corner steps. Box, plane and cylinder are the same at every detail.
MeshData makePrimitive(Primitive p, MeshDetail detail = MeshDetail::High);

}  // namespace engine
