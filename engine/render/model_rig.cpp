/*
 * Expands a model into a tree of objects that can be posed limb by limb. Part names are first
 * sorted into roles, then each part without a role gets a host to ride on, and the objects are
 * created in two passes so that hosts come before riders. Every part is a pair: an outer object to
 * be posed and a "mesh" child that draws. The overload taking a model name fetches the model from
 * the current RenderWorld and forwards to the other one.
 */
#include "engine/render/model_rig.h"

#include <algorithm>
#include <vector>

#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/render/model_renderer.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// The pose-layer role a part name asks for, or "" for a rider part.
std::string_view roleOf(std::string_view part) {
  // Limbs match on a substring and the first hit wins, so "left_arm_upper" gives ArmL. Head and
  // body need the whole name: "headband" is a rider.
  auto has = [&](std::string_view s) { return part.find(s) != std::string_view::npos; };
  if (has("left_arm") || has("arm_l")) return "ArmL";
  if (has("right_arm") || has("arm_r")) return "ArmR";
  if (has("left_leg") || has("left_foot") || has("leg_l")) return "LegL";
  if (has("right_leg") || has("right_foot") || has("leg_r")) return "LegR";
  if (part == "head") return "Head";
  if (part == "body") return "Body";
  return "";
}

}  // namespace

GameObject& spawnModelRig(World& world, GameObject* parent, const Model& model, std::string name) {
  GameObject& root = world.create(std::move(name), parent);
  const int n = static_cast<int>(model.parts.size());
  std::vector<std::string_view> roles(n);
  int head = -1, body = -1;
  for (int i = 0; i < n; ++i) {
    roles[i] = roleOf(model.parts[i].name);
    // The first head and the first body become hosts; later ones keep their role but carry no
    // riders.
    if (roles[i] == "Head" && head < 0) head = i;
    if (roles[i] == "Body" && body < 0) body = i;
  }
  // Which part each part rides on (-1 = the root).
  std::vector<int> host(n, -1);
  for (int i = 0; i < n; ++i) {
    if (!roles[i].empty()) continue;
    const ModelPart& p = model.parts[i];
    if (head >= 0) {
      const ModelPart& h = model.parts[head];
      // With a head scaled 0.5 x 0.6 x 0.5 the reach is 0.372: a part centred 0.3 away rides the
      // head, one 0.5 away the body.
      float reach = 0.62f * std::max({h.scale.x, h.scale.y, h.scale.z});
      if (glm::length(p.position - h.position) <= reach) {
        host[i] = head;
        continue;
      }
    }
    // Without a body this is -1, which means the root.
    host[i] = body;
  }
  std::vector<GameObject*> objects(n, nullptr);
  // Pose parts and body first, then riders (their hosts exist by then).
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      bool rider = roles[i].empty();
      // Pass 0 skips riders and pass 1 skips the rest; in one mixed pass a rider could meet a host
      // pointer that is still null.
      if ((pass == 0) == rider) continue;
      const ModelPart& p = model.parts[i];
      GameObject* hostObj = host[i] >= 0 ? objects[host[i]] : &root;
      vec3 hostPos = host[i] >= 0 ? model.parts[host[i]].position : vec3(0.0f);
      // A role name is given once. If "left_leg" has become LegL, "left_foot" keeps its own name
      // and hangs on the root.
      bool taken = !rider && root.findDeep(roles[i]) != nullptr;
      GameObject& part = world.create(rider || taken ? p.name : std::string(roles[i]), hostObj);
      // Part positions share the model's space, so the host's is subtracted: a hat at y 1.8 on a
      // head at 1.5 sits at 0.3.
      part.transform().setLocalPosition(p.position - hostPos);
      part.transform().setLocalRotation(eulerZXY(p.rotationDeg));
      GameObject& mesh = world.create("mesh", &part);
      // Pivot and scale go on the child, so posing turns the part about its own origin and riders
      // do not inherit its scale.
      mesh.transform().setLocalPosition(p.pivot);
      mesh.transform().setLocalScale(p.scale);
      auto& r = mesh.addComponent<ModelRenderer>();
      r.setMesh(p.mesh, p.material);
      r.castShadow = false;
      objects[i] = &part;
    }
  }
  // One soft shadow for the whole figure.
  GameObject& shadow = world.create("shadow", &root);
  auto& sr = shadow.addComponent<ModelRenderer>();
  vec3 size = model.boundsMax - model.boundsMin;
  sr.shadowRadius = 0.55f * std::max(size.x, size.z);
  sr.castShadow = true;
  // An invalid mesh id takes the shadow-only branch of ModelRenderer::collectParts(), which needs
  // the positive radius set above.
  sr.setMesh(MeshId{}, Material{});
  return root;
}

GameObject& spawnModelRig(World& world, GameObject* parent, std::string_view modelName, std::string name) {
  RenderWorld* rw = RenderWorld::current();
  if (!rw) {
    Log::warn("spawnModelRig: no render world for \"" + std::string(modelName) + "\"");
    // The caller still gets a usable reference, to an object without parts.
    return world.create(std::move(name), parent);
  }
  return spawnModelRig(world, parent, rw->models().get(modelName), std::move(name));
}

}  // namespace engine
