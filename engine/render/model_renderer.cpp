/*
 * Turns one game object into draw items and shadow blobs, from either a model or a single mesh.
 * Enabling registers it with the current RenderWorld, which calls collect() while gathering a
 * frame; disabling or destroying it leaves that same world. collect() lets collectParts() append
 * the entries and then stamps the object's layer on them. The spawn functions create an object,
 * place it and attach such a renderer.
 */
#include "engine/render/model_renderer.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"

namespace engine {

void ModelRenderer::onEnable() {
  // With no current world nothing happens here; a RenderWorld built later picks up the enabled
  // renderers itself.
  if (RenderWorld* rw = RenderWorld::current()) rw->addRenderer(*this);
}

void ModelRenderer::onDisable() {
  // Leaves the world it joined, which need not be the current one by now.
  if (registeredWith_) registeredWith_->removeRenderer(*this);
}

ModelRenderer::~ModelRenderer() {
  // The world holds a raw pointer to this object. After onDisable() registeredWith_ is already
  // null and this does nothing.
  if (registeredWith_) registeredWith_->removeRenderer(*this);
}

void ModelRenderer::setModel(std::string_view name) {
  RenderWorld* rw = RenderWorld::current();
  if (!rw) {
    Log::warn("ModelRenderer: no render world for model \"" + std::string(name) + "\"");
    return;
  }
  // Not owned: the pointer refers to the library's own storage or its fallback.
  model_ = &rw->models().get(name);
  mesh_ = MeshId{};
}

void ModelRenderer::setMesh(std::string_view primitive, const Material& material) {
  auto p = primitiveFromName(primitive);
  if (!p) {
    Log::warn("ModelRenderer: unknown primitive \"" + std::string(primitive) + "\", using box");
    p = Primitive::Box;
  }
  // The enum value serves directly as the mesh id, so the two numberings must agree.
  setMesh(MeshId{static_cast<std::uint16_t>(*p)}, material);
}

void ModelRenderer::setPartPose(int part, const quat& rotation, vec3 offset) {
  // A negative index, such as findPart() returns without a model, is ignored.
  if (!model_ || part < 0 || part >= static_cast<int>(model_->parts.size())) return;
  // Sized on the first pose, and again when the model has another part count; every part then
  // starts from the identity rotation (w comes first) and no offset.
  if (poseRot_.size() != model_->parts.size()) {
    poseRot_.assign(model_->parts.size(), quat(1, 0, 0, 0));
    poseOffset_.assign(model_->parts.size(), vec3(0.0f));
    poseLocals_.resize(model_->parts.size());
  }
  poseRot_[part] = rotation;
  poseOffset_[part] = offset;
  posed_ = true;
}

// Drops just the flag; the arrays keep their contents and storage.
void ModelRenderer::clearPose() { posed_ = false; }

void ModelRenderer::collect(DrawList& list) const {
  if (!visible) return;
  // Remember where this renderer's entries begin, so that the loops below leave those of others
  // alone.
  const std::size_t firstItem = list.items.size(), firstShadow = list.shadows.size();
  collectParts(list);
  // Items carry the object's layer so each camera draws only the layers of its mask.
  const int layer = gameObject().layer();
  if (layer == 0) return;
  // Layers outside 0..31 are stamped as 0, so 40 becomes 0.
  const auto l = static_cast<std::uint8_t>(layer >= 0 && layer < 32 ? layer : 0);
  for (std::size_t i = firstItem; i < list.items.size(); ++i) list.items[i].layer = l;
  for (std::size_t i = firstShadow; i < list.shadows.size(); ++i) list.shadows[i].layer = l;
}

void ModelRenderer::collectParts(DrawList& list) const {
  const mat4 world = gameObject().transform().worldMatrix();
  if (model_) {
    std::size_t first = list.items.size();
    ModelDrawOptions opt;
    opt.tint = tint;
    opt.castShadow = castShadow;
    // If the model was swapped for one with another part count, the stored pose does not fit and
    // the authored one is drawn.
    if (posed_ && poseRot_.size() == model_->parts.size()) {
      for (std::size_t i = 0; i < model_->parts.size(); ++i) {
        mat4 m = modelPartMatrix(model_->parts[i], poseRot_[i]);
        // Added to the translation column after the rotation is built in, so the offset is not
        // turned by the part's own rotation.
        m[3] += vec4(poseOffset_[i], 0.0f);
        poseLocals_[i] = m;
      }
      opt.partLocals = poseLocals_.data();
    }
    appendModel(list, *model_, world, opt);
    // Changes the appended items rather than the model, which other renderers may share.
    if (emissionOverride)
      for (std::size_t i = first; i < list.items.size(); ++i) {
        list.items[i].material.emissive = true;
        list.items[i].material.emission = emissionColor;
      }
    return;
  }
  if (!mesh_.valid()) {  // a shadow-only renderer (rigged figures cast one blob)
    if (castShadow && shadowRadius > 0) list.addShadow(vec3(world[3]), shadowRadius);
    return;
  }
  // Work on a copy: tinting material_ itself would multiply the tint in again on every frame.
  Material m = material_;
  m.baseColor *= tint;
  if (emissionOverride) {
    m.emissive = true;
    m.emission = emissionColor;
  }
  list.add(mesh_, world, m, false);
  if (castShadow) {
    float r = shadowRadius;
    if (!(r > 0)) {
      // A round blob only stands for a roughly round footprint: long thin parts (road
      // edges, rails, bars) cast none unless given a radius, or they darken a whole road.
      const vec3 s = glm::abs(gameObject().transform().lossyScale());
      const float lo = std::min(s.x, s.z), hi = std::max(s.x, s.z);
      // For example, a 2 x 1 footprint gets radius 1.1, while 10 x 1 exceeds the 2.5 ratio and
      // gets none.
      r = hi <= kRoundFootprint * lo ? 0.55f * hi : 0.0f;
    }
    if (r > 0) list.addShadow(vec3(world[3]), r);
  }
}

GameObject& spawnPrimitive(World& world, GameObject* parent, std::string name, std::string_view primitive,
                           vec3 position, vec3 scale, Color color, vec3 eulerDegrees, bool castShadow) {
  GameObject& o = world.create(std::move(name), parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalEulerAngles(eulerDegrees);
  o.transform().setLocalScale(scale);
  Material m;
  m.baseColor = color;
  auto& r = o.addComponent<ModelRenderer>();
  r.setMesh(primitive, m);
  r.castShadow = castShadow;
  return o;
}

GameObject& spawnModel(World& world, GameObject* parent, std::string name, std::string_view model, vec3 position,
                       float yawDegrees, float scale) {
  GameObject& o = world.create(std::move(name), parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalEulerAngles(vec3(0, yawDegrees, 0));
  o.transform().setLocalScale(vec3(scale));
  // Needs a current RenderWorld; without one the object is still returned, but its renderer has no
  // model.
  o.addComponent<ModelRenderer>().setModel(model);
  return o;
}

}  // namespace engine
