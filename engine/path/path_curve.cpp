/*
 * Turns cubic Bézier control points into a curve that can be queried by distance travelled. The
 * constructor cuts the points into segments, measures them in order and chains their start
 * distances; curved segments also append samples to one shared table, where each owns a contiguous
 * run. Queries go through locate, which maps a distance to a segment and parameter, and then
 * evaluate the chord or the cubic there. makePathCurve stands in front and repairs authored point
 * lists before construction. The measuring is done in double and narrowed to float in the results.
 */
#include "engine/path/path_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

namespace {
using dvec3 = glm::dvec3;

dvec3 bezierPoint(const dvec3* p, double t) {
  double u = 1.0 - t;
  return u * u * u * p[0] + 3.0 * u * u * t * p[1] + 3.0 * u * t * t * p[2] + t * t * t * p[3];
}

// Derivative by t, not by distance. Its length is the speed that speedIntegral sums and that the
// Newton step in locate divides by.
dvec3 bezierDerivative(const dvec3* p, double t) {
  double u = 1.0 - t;
  return 3.0 * u * u * (p[1] - p[0]) + 6.0 * u * t * (p[2] - p[1]) + 3.0 * t * t * (p[3] - p[2]);
}

// Five-point Gauss-Legendre quadrature of the speed |B'(t)| over [a, b].
double speedIntegral(const dvec3* p, double a, double b) {
  static constexpr double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                  0.9061798459386640};
  static constexpr double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                                  0.2369268850561891};
  // The nodes are given on [-1, 1] and mapped onto [a, b], hence the final scaling by half. For
  // [0, 0.125] the samples centre on 0.0625 and the sum is multiplied by 0.0625.
  double half = 0.5 * (b - a), mid = 0.5 * (a + b), sum = 0.0;
  for (int i = 0; i < 5; ++i) sum += w[i] * glm::length(bezierDerivative(p, mid + half * x[i]));
  return sum * half;
}

// Inner control points on the chord, and the motion along it never turning back.
bool isStraight(const dvec3* p) {
  dvec3 chord = p[3] - p[0];
  double len2 = glm::dot(chord, chord);
  // With both ends at one point there is no chord to project on. Only a segment collapsed to that
  // point counts as straight; a loop has real length and must be measured as a curve.
  if (len2 <= 0.0) return glm::length(p[1] - p[0]) <= 1e-9 && glm::length(p[2] - p[0]) <= 1e-9;
  double len = std::sqrt(len2);
  double tol = 1e-6 * len + 1e-9;
  double u[2];
  for (int i = 0; i < 2; ++i) {
    dvec3 rel = p[i + 1] - p[0];
    // u[i] is the fraction along the chord; what remains of rel after removing that part is the
    // sideways offset.
    u[i] = glm::dot(rel, chord) / len2;
    if (glm::length(rel - u[i] * chord) > tol) return false;
  }
  // Projection onto the chord is a cubic with Bernstein coefficients 0, u0, u1, 1;
  // its derivative (coefficients a, b, c) must stay >= 0.
  double a = u[0], b = u[1] - u[0], c = 1.0 - u[1];
  // A negative b is still allowed while b * b <= a * c. Inner points at 1 and 0 give a = 1, b =
  // -1, c = 1: the motion pauses halfway but never reverses. At 1.5 and -0.5, b * b = 4 exceeds a
  // * c = 2.25, so the path doubles back and the chord would understate its length.
  return a >= -1e-9 && c >= -1e-9 && (b >= 0.0 || b * b <= a * c);
}
}  // namespace

PathCurve::PathCurve(std::string name, std::vector<vec3> controls, vec3 up)
    : name_(std::move(name)), controls_(std::move(controls)) {
  up_ = glm::dot(up, up) > 1e-12f ? glm::normalize(up) : vec3(0, 1, 0);
  // Short input is padded by repeating its last point, and the resize below drops points that do
  // not complete a segment: 6 points give n = 1 and keep 4.
  if (controls_.size() < 4) controls_.resize(4, controls_.empty() ? vec3(0) : controls_.back());
  std::size_t n = (controls_.size() - 1) / 3;
  controls_.resize(3 * n + 1);
  double start = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    Segment seg;
    for (int k = 0; k < 4; ++k) seg.p[k] = dvec3(controls_[3 * i + static_cast<std::size_t>(k)]);
    seg.start = start;
    measure(seg);
    // Skipping empty pieces keeps the start distances increasing for the search in locate.
    // segmentCount can therefore be smaller than the number of authored segments.
    if (seg.length <= 0.0) continue;  // a point, not a piece of path
    start += seg.length;
    segments_.push_back(seg);
  }
  // locate indexes a segment without checking, so there must be at least one.
  if (segments_.empty()) {  // every point the same: a path of length 0 at that point
    Segment seg;
    for (int k = 0; k < 4; ++k) seg.p[k] = dvec3(controls_[0]);
    seg.straight = true;
    segments_.push_back(seg);
  }
  length_ = static_cast<float>(start);
}

// Inner points sit at thirds, so 45 units gives 0, 15, 30 and 45 along Z, which isStraight
// accepts.
std::shared_ptr<const PathCurve> PathCurve::straight(float length, std::string name) {
  return std::make_shared<const PathCurve>(
      std::move(name),
      std::vector<vec3>{vec3(0, 0, 0), vec3(0, 0, length / 3.0f), vec3(0, 0, 2.0f * length / 3.0f), vec3(0, 0, length)});
}

void PathCurve::measure(Segment& seg) {
  // Recorded before any sample is pushed, so the segment's run starts here. Segments must be
  // measured one at a time for the runs to stay contiguous.
  seg.table = static_cast<int>(table_.size());
  seg.straight = isStraight(seg.p);
  if (seg.straight) {
    seg.length = glm::length(seg.p[3] - seg.p[0]);
    seg.tableCount = 0;
    return;
  }
  // Rough size for the tolerance: the control polygon bounds the arc from above.
  double polygon = glm::length(seg.p[1] - seg.p[0]) + glm::length(seg.p[2] - seg.p[1]) + glm::length(seg.p[3] - seg.p[2]);
  double tolerance = 1e-12 * polygon + 1e-15;
  // The sample at distance 0 guarantees that locate finds a lower neighbour for any distance in
  // the segment.
  table_.push_back({0.0, 0.0});
  double acc = 0.0;
  constexpr int kPieces = 8;
  for (int i = 0; i < kPieces; ++i) {
    double a = static_cast<double>(i) / kPieces, b = static_cast<double>(i + 1) / kPieces;
    subdivide(seg, a, b, speedIntegral(seg.p, a, b), tolerance, 0, acc);
  }
  seg.length = acc;
  seg.tableCount = static_cast<int>(table_.size()) - seg.table;
}

// Compares the estimate for the whole interval with the sum of its halves and splits until they
// agree. Left goes before right because acc is a running distance and the table must stay sorted.
// The tolerance is halved so that the children's errors together stay within the parent's, and the
// depth limit ends the recursion where agreement is never reached.
void PathCurve::subdivide(const Segment& seg, double a, double b, double whole, double tolerance, int depth,
                          double& acc) {
  double m = 0.5 * (a + b);
  double left = speedIntegral(seg.p, a, m), right = speedIntegral(seg.p, m, b);
  if (depth >= 12 || std::fabs(left + right - whole) <= tolerance) {
    acc += left;
    table_.push_back({m, acc});
    acc += right;
    table_.push_back({b, acc});
    return;
  }
  subdivide(seg, a, m, left, tolerance * 0.5, depth + 1, acc);
  subdivide(seg, m, b, right, tolerance * 0.5, depth + 1, acc);
}

void PathCurve::locate(double d, int& segment, double& t) const {
  d = std::clamp(d, 0.0, static_cast<double>(length_));
  // Finds the first segment starting beyond d and steps back one. With starts 0 and 45, d = 45
  // lands at the beginning of the second segment.
  auto it = std::upper_bound(segments_.begin(), segments_.end(), d,
                             [](double v, const Segment& s) { return v < s.start; });
  segment = std::max(0, static_cast<int>(it - segments_.begin()) - 1);
  const Segment& seg = segments_[static_cast<std::size_t>(segment)];
  double u = std::clamp(d - seg.start, 0.0, seg.length);
  if (seg.straight) {
    t = seg.length > 0.0 ? u / seg.length : 0.0;  // fraction along the chord
    return;
  }
  const Sample* first = table_.data() + seg.table;
  const Sample* last = first + seg.tableCount;
  const Sample* hi = std::upper_bound(first, last, u, [](double v, const Sample& s) { return v < s.s; });
  // No sample lies beyond u, so u is the segment's full length.
  if (hi == last) {
    t = 1.0;
    return;
  }
  const Sample* lo = hi - 1;
  double span = hi->s - lo->s;
  // Linear interpolation between the two samples is only the first guess for the refinement below.
  t = span > 0.0 ? lo->t + (u - lo->s) / span * (hi->t - lo->t) : lo->t;
  for (int i = 0; i < 4; ++i) {
    double speed = glm::length(bezierDerivative(seg.p, t));
    if (speed <= 1e-12) break;
    // The integral starts at the lower sample, which keeps the interval short. err is how far t
    // overshoots the wanted distance, and dividing by the speed turns it into a parameter step.
    // The clamp keeps t between the two samples, where the answer must lie.
    double err = lo->s + speedIntegral(seg.p, lo->t, t) - u;
    t = std::clamp(t - err / speed, lo->t, hi->t);
    if (std::fabs(err) < 1e-10) break;
  }
}

vec3 PathCurve::pointAt(float distance) const {
  int s = 0;
  double t = 0;
  locate(distance, s, t);
  const Segment& seg = segments_[static_cast<std::size_t>(s)];
  // Here t is a chord fraction and not a Bézier parameter. With inner points at 0.1 and 0.2 of the
  // chord, the cubic at 0.5 would be only 0.2375 of the way along.
  if (seg.straight) return vec3(seg.p[0] + (seg.p[3] - seg.p[0]) * t);
  return vec3(bezierPoint(seg.p, t));
}

vec3 PathCurve::tangentAt(float distance) const {
  int s = 0;
  double t = 0;
  locate(distance, s, t);
  const Segment& seg = segments_[static_cast<std::size_t>(s)];
  dvec3 d = seg.straight ? seg.p[3] - seg.p[0] : bezierDerivative(seg.p, t);
  if (!seg.straight && glm::length(d) <= 1e-9 * (seg.length + 1.0)) {
    // A control point doubled on an end point: the direction of travel is the chord nearby.
    double a = std::max(0.0, t - 1e-3), b = std::min(1.0, t + 1e-3);
    d = bezierPoint(seg.p, b) - bezierPoint(seg.p, a);
  }
  double len = glm::length(d);
  // A path of length 0 has no direction, so +Z stands in and the result is still a unit vector.
  return len > 0.0 ? vec3(d / len) : vec3(0, 0, 1);
}

std::shared_ptr<const PathCurve> makePathCurve(const std::string& source, std::vector<vec3> controls, vec3 up) {
  if (controls.size() < 2) {
    Log::warnf("path '{}': {} point(s), a path needs at least two; using a straight 45-unit path", source,
               controls.size());
    return PathCurve::straight(45.0f, source);
  }
  if (controls.size() < 4) {
    vec3 a = controls.front(), b = controls.back();
    if (controls.size() == 3)
      Log::warnf("path '{}': 3 points do not make a cubic segment; using a straight line from the first to the last",
                 source);
    controls = {a, a + (b - a) / 3.0f, a + (b - a) * (2.0f / 3.0f), b};
  } else if ((controls.size() - 1) % 3 != 0) {
    // Integer division rounds down to whole segments: 9 points give 8 / 3 * 3 + 1 = 7, and the
    // last 2 are ignored.
    std::size_t keep = (controls.size() - 1) / 3 * 3 + 1;
    Log::warnf("path '{}': {} points is not 3n+1 (end, two controls, end, ...); ignoring the last {}", source,
               controls.size(), controls.size() - keep);
    controls.resize(keep);
  }
  // Runs after the trimming, so a bad value in a dropped point does not cost the whole path. One
  // NaN let through would spread into the lengths and the table.
  for (const vec3& p : controls)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      Log::warnf("path '{}': a point is not a finite number; using a straight 45-unit path", source);
      return PathCurve::straight(45.0f, source);
    }
  return std::make_shared<const PathCurve>(source, std::move(controls), up);
}

}  // namespace engine
