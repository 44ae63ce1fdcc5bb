/*
 * Answers world-space questions about a path by placing a shared local curve with the object's
 * transform. Queries first apply the end-of-path rule to the distance, then ask the curve, then
 * carry the result into world space. The curve pointer is dereferenced without a check, so
 * whatever sets it must leave it non-null.
 */
#include "engine/path/spline_path.h"

#include "engine/math/mathf.h"
#include "engine/path/path_asset.h"
#include "engine/scene/game_object.h"

namespace engine {

SplinePath::SplinePath() : curve_(PathCurve::straight()) {}

SplinePath::SplinePath(std::string_view assetName) : curve_(loadPathAsset(assetName)) {}

void SplinePath::setBezier(std::vector<vec3> localControls, vec3 upHint) {
  const std::string& source = gameObject().name();
  curve_ = makePathCurve(source, std::move(localControls), upHint);
}

void SplinePath::setCurve(std::shared_ptr<const PathCurve> curve) { curve_ = curve ? std::move(curve) : PathCurve::straight(); }

void SplinePath::load(std::string_view assetName) { curve_ = loadPathAsset(assetName); }

vec3 SplinePath::localPointAt(float distance, EndOfPath rule) const {
  return curve_->pointAt(applyEndOfPath(distance, curve_->length(), rule));
}

vec3 SplinePath::pointAt(float distance, EndOfPath rule) const {
  return transform().transformPoint(localPointAt(distance, rule));
}

vec3 SplinePath::directionAt(float distance, EndOfPath rule) const {
  vec3 local = curve_->tangentAt(applyEndOfPath(distance, curve_->length(), rule));
  // The 3x3 part leaves out translation, which must not affect a direction. Scale can change the
  // length, so the result is normalised again, and a scale that collapses it to zero gives the
  // object's forward.
  vec3 world = mat3(transform().worldMatrix()) * local;
  float len = glm::length(world);
  return len > 1e-12f ? world / len : transform().forward();
}

quat SplinePath::rotationAt(float distance, EndOfPath rule) const {
  vec3 up = transform().rotation() * curve_->up();
  return mathf::lookRotation(directionAt(distance, rule), up);
}

}  // namespace engine
