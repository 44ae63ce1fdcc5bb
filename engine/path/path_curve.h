#pragma once
// An immutable chain of cubic Bézier segments in the path's local space, measured
// by arc length. Control points come in groups: p0 c0 c1 p1 c2 c3 p2 ... (3n + 1
// points, each segment shares its first point with the previous segment's last).
//
// Segments whose inner control points lie on the chord between their end points
// are straight: their length is the chord length, computed directly, and points
// along them are placed linearly, so a straight path authored as 45 units is
// exactly 45 long. Curved segments are measured by adaptive Gauss-Legendre
// quadrature into a (parameter, distance) table; points at a distance are found
// from the table and refined by Newton steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class PathCurve {
 public:
  // controls must hold 3n + 1 points with n >= 1 (see makePathCurve for the lenient form).
  PathCurve(std::string name, std::vector<vec3> controls, vec3 up = vec3(0, 1, 0));

  // The fallback and the authored Straight module: from the origin along +Z.
  static std::shared_ptr<const PathCurve> straight(float length = 45.0f, std::string name = "Straight");

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  // Up hint in local space: rotations keep their up as close to it as the tangent allows.
  vec3 up() const { return up_; }
  const std::vector<vec3>& controls() const { return controls_; }
  int segmentCount() const { return static_cast<int>(segments_.size()); }
  bool segmentIsStraight(int i) const { return segments_[static_cast<std::size_t>(i)].straight; }

  // Local point and unit tangent at an arc distance, clamped to [0, length].
  vec3 pointAt(float distance) const;
  vec3 tangentAt(float distance) const;

 private:
  struct Segment {
    glm::dvec3 p[4];
    bool straight = false;
    double start = 0;   // arc distance at the segment's first point
    double length = 0;
    int table = 0;      // first table entry
    int tableCount = 0;
  };
  struct Sample {
    double t;
    double s;  // arc distance from the segment start
  };
  void measure(Segment& seg);
  void subdivide(const Segment& seg, double a, double b, double whole, double tolerance, int depth, double& acc);
  // Segment index and Bézier parameter of an arc distance.
  void locate(double d, int& segment, double& t) const;

  std::string name_;
  std::vector<vec3> controls_;
  vec3 up_;
  std::vector<Segment> segments_;
  std::vector<Sample> table_;
  float length_ = 0;
};

// Builds a curve from authored points, leniently: fewer than two points gives the
// straight fallback, two or three points a straight line from the first to the
// last, and a count that is not 3n + 1 drops the extra trailing points. Every
// correction logs a warning naming `source`.
std::shared_ptr<const PathCurve> makePathCurve(const std::string& source, std::vector<vec3> controls,
                                               vec3 up = vec3(0, 1, 0));

}  // namespace engine
