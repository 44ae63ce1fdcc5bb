#pragma once
// A contact volume: a box, sphere or capsule in the object's local space, placed
// by the object's world transform (rotation orients boxes and capsules, scale
// sizes them). A trigger reports enter/leave contacts; a solid one stops
// simulated bodies. A disabled volume or inactive object takes part in nothing.
//
// Capsules run along the local Y axis; `height` is the full length including the caps.
#include <cstdint>
#include <string_view>

#include "engine/physics/contact_handlers.h"
#include "engine/physics/shapes.h"
#include "engine/scene/component.h"

namespace engine {

class Body;
class Physics;

class Volume final : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };

  Volume();
  ~Volume() override;

  Shape shape = Shape::Box;
  vec3 center{0.0f};
  vec3 size{1.0f};       // box
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule
  bool trigger = false;

  // Set-up helpers: obj.addComponent<Volume>().asSphere(1).setTrigger(true).
  Volume& asBox(vec3 size, vec3 center = vec3(0.0f));
  Volume& asSphere(float radius, vec3 center = vec3(0.0f));
  Volume& asCapsule(float radius, float height, vec3 center = vec3(0.0f));
  Volume& setTrigger(bool on = true);

  // Layer 0..31; until set, the object's layer. Unknown names log and give Default.
  Volume& setLayer(int layer);
  Volume& setLayer(std::string_view name);
  int layer() const;

  // Contact handlers, told the other volume; both sides of a contact are told.
  int onEnter(ContactHandler fn) { return enter_.add(std::move(fn)); }
  int onLeave(ContactHandler fn) { return leave_.add(std::move(fn)); }
  void removeHandler(int id);

  // The shape where the object stands now.
  WorldShape worldShape() const;
  // The nearest Body on this object or an ancestor, if enabled.
  Body* attachedBody() const;
  // Creation order: contacts are reported sorted by it.
  std::uint32_t serial() const { return serial_; }
  // Bumped each time the volume stops taking part (disable, deactivation).
  std::uint32_t activation() const { return activation_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  mutable Body* cachedBody_ = nullptr;
  mutable unsigned long long bodyVersion_ = 0;  // structure version cachedBody_ was found at
  friend class Physics;
  void detach();
  ContactHandlers enter_, leave_;
  Physics* physics_ = nullptr;
  std::uint32_t serial_;
  std::uint32_t activation_ = 0;
  int layer_ = -1;
};

}  // namespace engine
