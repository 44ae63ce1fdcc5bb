#pragma once
// The player's reduced-motion setting, as the effects that move the view read it:
// camera and widget shakes play at a fifth of their strength and confetti throws a
// quarter of its pieces while it is on. Read at the moment an effect starts, so a
// change in the settings applies to the next shake or burst.
namespace petloom {

inline constexpr float kReducedShakeScale = 0.2f;
inline constexpr float kReducedConfettiScale = 0.25f;

bool ReducedMotionOn();
// What a shake's amplitude or strength is multiplied by: 0.2 with reduced motion, else 1.
float ShakeScale();
// What a confetti burst's count is multiplied by: 0.25 with reduced motion, else 1.
float ConfettiScale();

}  // namespace petloom
