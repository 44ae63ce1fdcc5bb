#pragma once
// A path through the world: an arc-length measured curve in the object's local
// space, placed by the object's transform.
//
// Distances are measured along the authored (local) curve; positions and
// directions come out in world space with the object's transform applied.
// rotationAt looks along the tangent with up kept as close as possible to the
// path's up hint carried into world space: slopes pitch, turns never bank.
// Until a curve is set the path is the straight 45-unit one along +Z.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/path/end_of_path.h"
#include "engine/path/path_curve.h"
#include "engine/scene/component.h"

namespace engine {

class SplinePath : public Component {
 public:
  SplinePath();
  // Uses the shared asset assets/paths/<assetName>.json.
  explicit SplinePath(std::string_view assetName);

  // Local Bézier control points p0 c0 c1 p1 ... (see PathCurve); messages name the object.
  void setBezier(std::vector<vec3> localControls, vec3 upHint = vec3(0, 1, 0));
  void setCurve(std::shared_ptr<const PathCurve> curve);
  void load(std::string_view assetName);
  const PathCurve& curve() const { return *curve_; }

  EndOfPath endOfPath = EndOfPath::Stop;

  float length() const { return curve_->length(); }
  vec3 pointAt(float distance) const { return pointAt(distance, endOfPath); }
  vec3 pointAt(float distance, EndOfPath rule) const;
  quat rotationAt(float distance) const { return rotationAt(distance, endOfPath); }
  quat rotationAt(float distance, EndOfPath rule) const;
  vec3 directionAt(float distance, EndOfPath rule = EndOfPath::Stop) const;  // world, unit
  vec3 localPointAt(float distance, EndOfPath rule = EndOfPath::Stop) const;

 private:
  std::shared_ptr<const PathCurve> curve_;
};

}  // namespace engine
