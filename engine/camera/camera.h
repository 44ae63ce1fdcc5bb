#pragma once
// The render camera: a lens (perspective or orthographic) at its object's pose.
// Looks along the object's forward (+Z) with its up (+Y); screen right is the
// object's right (+X). Screen points are pixels with the origin bottom-left, y up;
// a screen point's z is the depth along the view axis.
#include <cstdint>
#include <vector>

#include "engine/physics/ray.h"
#include "engine/math/types.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  float fov = 60.0f;  // vertical, degrees (perspective)
  float orthoSize = 5.0f;  // half the view height in world units (orthographic)
  bool orthographic = false;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  std::uint32_t cullingMask = ~0u;  // bit i set = layer i is drawn
  // A render-target size in pixels; 0 x 0 = the screen.
  ivec2 targetSize{0, 0};
  // The off-screen target this camera draws into (see RenderWorld::createRenderTarget);
  // none = it is not drawn by itself (the main camera sets the screen's view).
  RenderTargetId target;
  Color targetClear{0.0f};  // the target's colour where nothing is drawn
  // The renderer times this camera's target pass and logs it (see TargetView::timed).
  bool timeTargetPass = false;
  // Draws into target (of that size in pixels) from now on; an invalid id clears both.
  void setTarget(RenderTargetId id, ivec2 size) {
    target = id;
    targetSize = id.valid() ? size : ivec2(0);
  }
  // Camera::main() is the first enabled camera flagged here or tagged "MainCamera".
  bool isMain = false;

  static Camera* main();
  // Every enabled camera, in enable order.
  static const std::vector<Camera*>& enabled();

  void onEnable() override;
  void onDisable() override;
  ~Camera() override;

  bool rendersLayer(int layer) const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the target (or screen); 1 when the size is unknown.
  float aspect() const;

  // World to camera space with the camera looking down -Z (the usual GL view). Our
  // forward is +Z with right +X, so this matrix mirrors z (determinant -1): winding
  // seen on screen is the reverse of the winding as seen in world space.
  mat4 viewMatrix() const;
  mat4 projectionMatrix() const;
  // The matrices and position the renderer needs for a frame.
  CameraParams params() const;

  // x, y in pixels (origin bottom-left); z = depth along the view axis (negative behind).
  vec3 worldToScreenPoint(vec3 world) const;
  // screen.x, screen.y in pixels; screen.z = depth along the view axis.
  vec3 screenToWorldPoint(vec3 screen) const;
  // From the near plane through the pixel; direction is unit length.
  Ray screenPointToRay(vec2 px) const;

 private:
  bool registered_ = false;
};

}  // namespace engine
