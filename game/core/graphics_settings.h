#pragma once
// The player's graphics settings and what the window draws with:
//   anti-aliasing  samples per pixel of the 3D scene, 0 (off), 2 or 4, or -1 (automatic,
//                  the default), stored under PreferencesManager::ANTI_ALIASING;
//   mesh detail    segments of round shapes, 0 (low), 1 (high) or -1 (automatic, the
//                  default), stored under PreferencesManager::MESH_DETAIL.
// Automatic is 4 samples and high detail on a graphics card, none and low detail on a
// software rasteriser (see engine/render/render_quality.h), so a frame of the busiest
// screen stays within 1/60 s at 540x960 there.
// A stored value outside those is read as automatic, with one warning naming the key
// (again only once it is written and goes bad anew).
// ApplyGraphicsSettings() hands the values to the renderer's quality; the command
// line's --anti-aliasing and --mesh-detail, when given, win over the stored ones for
// that run and are not stored.
#include "engine/render/render_quality.h"

namespace petloom {

inline constexpr int kAutomaticGraphics = -1;

int StoredAntiAliasing();
void StoreAntiAliasing(int samples);  // anything but -1, 0, 2 or 4 stores automatic
int StoredMeshDetail();
void StoreMeshDetail(int detail);  // anything but -1, 0 or 1 stores automatic

// The settings in force: the run's command-line choice where there is one, else the stored.
engine::RenderQuality GraphicsSettingsInForce();
void ApplyGraphicsSettings();

// The step the settings switch moves to next: automatic, off, 2x, 4x, then automatic again.
int NextAntiAliasing(int samples);
// Automatic, low, high, then automatic again.
int NextMeshDetail(int detail);

}  // namespace petloom
