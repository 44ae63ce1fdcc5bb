#pragma once
// Draws a model (a named set of primitive parts) or a single primitive mesh at its
// object's transform. Game code tints it, switches emission and hides it; the
// RenderWorld gathers every active one into the frame's draw list.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {

class RenderWorld;

class ModelRenderer : public Component {
 public:
  // A model from the RenderWorld's library (unknown names draw the fallback and log once).
  void setModel(std::string_view name);
  void setModel(const Model* model) { model_ = model; }
  // A single primitive ("box", "sphere", ...) with one material.
  void setMesh(std::string_view primitiveName, const Material& material);
  void setMesh(MeshId mesh, const Material& material) {
    model_ = nullptr;
    mesh_ = mesh;
    material_ = material;
  }

  const Model* model() const { return model_; }
  MeshId mesh() const { return mesh_; }
  Material& material() { return material_; }

  // Multiplies every part's base colour.
  Color tint{1.0f};
  // Emission on every part (flash effects); off restores the authored emission.
  bool emissionOverride = false;
  Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool castShadow = true;
  float shadowRadius = 0.0f;  // 0 = from the footprint (none for long thin parts)
  static constexpr float kRoundFootprint = 2.5f;  // longest over shortest side that still casts a blob
  bool visible = true;
  // Layer culling: drawn by cameras whose mask includes the object's layer.

  // Extra rotation and offset of one part about its own origin (animators pose limbs).
  // Unknown part names are ignored. clearPose() returns to the authored pose.
  void setPartPose(int part, const quat& rotation, vec3 offset = vec3(0.0f));
  int findPart(std::string_view name) const { return model_ ? model_->findPart(name) : -1; }
  void clearPose();

  void collect(class DrawList& list) const;

  void onEnable() override;
  void onDisable() override;
  ~ModelRenderer() override;

 private:
  friend class RenderWorld;
  void collectParts(class DrawList& list) const;
  RenderWorld* registeredWith_ = nullptr;  // the render world that draws it while enabled
  std::size_t registryIndex_ = 0;
  const Model* model_ = nullptr;
  std::vector<quat> poseRot_;
  std::vector<vec3> poseOffset_;
  bool posed_ = false;
  mutable std::vector<mat4> poseLocals_;
  MeshId mesh_;
  Material material_;
};

// An object drawn as one primitive ("box", "sphere", ...), posed in its parent.
GameObject& spawnPrimitive(World& world, GameObject* parent, std::string name, std::string_view primitive,
                           vec3 position, vec3 scale, Color color, vec3 eulerDegrees = vec3(0.0f),
                           bool castShadow = false);
// An object drawn as a model of the render world's library, turned about Y and scaled uniformly.
GameObject& spawnModel(World& world, GameObject* parent, std::string name, std::string_view model, vec3 position,
                       float yawDegrees = 0.0f, float scale = 1.0f);

}  // namespace engine
