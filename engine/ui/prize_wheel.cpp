/*
 * Settles the outcome before the wheel moves: spin() draws the piece, works out the final angle,
 * and update() only plays the turn towards it. Angles are clockwise degrees, left unwrapped during
 * a spin so that whole turns count, then wrapped at the stop.
 */
#include "engine/ui/prize_wheel.h"

#include <cmath>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace engine {

namespace {
float wrap360(float a) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs 360 added to become 270.
  float r = std::fmod(a, 360.0f);
  return r < 0 ? r + 360.0f : r;
}
}  // namespace

int PrizeWheel::pick() const {
  if (pieces.empty()) return -1;
  // Chances live in the pieces; copy them into a small fixed buffer (no allocation).
  constexpr std::size_t kMax = 64;
  float weights[kMax];
  const std::size_t n = pieces.size() < kMax ? pieces.size() : kMax;
  for (std::size_t i = 0; i < n; ++i) weights[i] = pieces[i].chance;
  return Rng::gameplay().weightedIndex(std::span<const float>(weights, n));
}

bool PrizeWheel::spin() {
  if (spinning_) return false;
  const int i = pick();
  if (i < 0) {
    Log::warnf("ui: prize wheel '{}' has no piece with a positive chance", gameObject().name());
    return false;
  }
  result_ = i;
  const float seg = 360.0f / static_cast<float>(pieces.size());
  // Rotating clockwise by a brings piece i under the pointer when a = -i * seg (mod 360).
  const float landing = wrap360(-static_cast<float>(i) * seg);
  from_ = wrap360(angle_);
  float extra = landing - from_;
  if (extra < 0) extra += 360.0f;
  // With 8 pieces and i = 2, landing is 270. From 300 the extra is -30, made 330, so five turns
  // end at 2430, which wraps to 270.
  to_ = from_ + 360.0f * static_cast<float>(fullTurns > 0 ? fullTurns : 0) + extra;
  elapsed_ = 0.0f;
  spinning_ = true;
  onSpinStart.invoke();
  if (spinDuration <= 0.0f) update();
  return true;
}

void PrizeWheel::update() {
  if (!spinning_) return;
  elapsed_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  const float t = spinDuration > 0.0f ? std::min(elapsed_ / spinDuration, 1.0f) : 1.0f;
  const float k = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease out (cubic)
  angle_ = from_ + (to_ - from_) * k;
  applyRotation();
  if (t >= 1.0f) {
    angle_ = wrap360(to_);
    // Cleared before onSpinEnd, so a listener can start the next spin.
    spinning_ = false;
    if (result_ >= 0 && result_ < static_cast<int>(pieces.size())) {
      const Piece piece = pieces[result_];  // listeners may edit the pieces
      onSpinEnd.invoke(piece);
    }
  }
}

float PrizeWheel::angle() const { return wrap360(angle_); }

int PrizeWheel::pieceUnderPointer() const {
  if (pieces.empty()) return -1;
  const float seg = 360.0f / static_cast<float>(pieces.size());
  const float under = wrap360(-angle());
  const int n = static_cast<int>(pieces.size());
  // Rounding picks the nearest centre. With 8 pieces, 350 degrees rounds to 8, which the modulo
  // brings back to piece 0.
  return static_cast<int>(std::lround(under / seg)) % n;
}

void PrizeWheel::applyRotation() { transform().setLocalEulerAngles(vec3(0.0f, 0.0f, -wrap360(angle_))); }

}  // namespace engine
