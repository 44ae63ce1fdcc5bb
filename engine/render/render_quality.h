#pragma once
// How finely the window draws the 3D scene, as the player's graphics settings choose:
//   multisample  samples per pixel of the 3D scene (0 = no anti-aliasing, 2 or 4); the
//                interface is drawn over the resolved scene at one sample.
//   meshDetail   how many segments the generated round primitives (spheres, capsules,
//                cylinders, cones, tori, rounded boxes) are built from.
// Either may be left automatic (kAutoMultisample, MeshDetail::Auto): the render world
// then picks by the renderer, 4 samples and high detail on a graphics card, none and
// low detail on a software rasteriser (which spends most of a frame on multisampled
// pixels and on vertices, and would otherwise not keep up with 60 frames a second).
// Process-wide like the screen's render scale: set from the settings, read by the
// render world at the start of every frame it draws (a change shows on the next frame).
#include <cstdint>

namespace engine {

enum class MeshDetail : std::uint8_t { Low, High, Auto };

struct RenderQuality {
  static constexpr int kAutoMultisample = -1;
  int multisample = kAutoMultisample;
  MeshDetail meshDetail = MeshDetail::Auto;

  // Counts other than 0, 2 and 4 are taken as the nearest lower one; below 0 is automatic.
  static int clampMultisample(int samples) {
    return samples < 0 ? kAutoMultisample : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
  }
  // Both settings made definite for a renderer that is (or is not) a software one.
  RenderQuality resolvedFor(bool softwareRenderer) const {
    RenderQuality r;
    r.multisample = multisample >= 0 ? clampMultisample(multisample) : (softwareRenderer ? 0 : 4);
    r.meshDetail = meshDetail != MeshDetail::Auto ? meshDetail
                                                  : (softwareRenderer ? MeshDetail::Low : MeshDetail::High);
    return r;
  }

  static RenderQuality current();
  static void set(RenderQuality q);
};

namespace detail {
inline RenderQuality currentRenderQuality{};
}  // namespace detail

inline RenderQuality RenderQuality::current() { return detail::currentRenderQuality; }
inline void RenderQuality::set(RenderQuality q) {
  q.multisample = clampMultisample(q.multisample);
  detail::currentRenderQuality = q;
}

}  // namespace engine
