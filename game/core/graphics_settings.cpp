/*
 * Keeps the anti-aliasing and mesh detail choices in the preferences and turns them into the
 * engine's render quality. Values are checked both when stored and when read, and anything not
 * allowed becomes automatic. The Store functions only write the preference; the renderer gets the
 * new value when ApplyGraphicsSettings is called afterwards.
 */
#include "game/core/graphics_settings.h"

#include <cstdint>

#include "engine/log/log.h"
#include "engine/storage/prefs.h"
#include "game/data/preferences_manager.h"
#include "game/scenes/game_options.h"

namespace petloom {

namespace {

using PM = PreferencesManager;

bool validAntiAliasing(int samples) { return samples == kAutomaticGraphics || samples == 0 || samples == 2 || samples == 4; }
bool validMeshDetail(int detail) { return detail == kAutomaticGraphics || detail == 0 || detail == 1; }

// The stored value, or automatic (warned once) when it is none of the allowed ones.
int readChecked(std::string_view key, bool (*valid)(int), const char* allowed) {
  // A key that was never stored reads as automatic, which is a valid value and so gives no
  // warning.
  const int stored = PM::GetInt(key, kAutomaticGraphics);
  if (valid(stored)) return stored;
  if (engine::prefs().reportOnce(key, static_cast<std::uint64_t>(static_cast<std::int64_t>(stored))))
    engine::Log::warnf("prefs: key '{}' holds {}, not {}; using {} (automatic)", key, stored, allowed,
                       kAutomaticGraphics);
  return kAutomaticGraphics;
}

engine::MeshDetail meshDetailOf(int detail) {
  // Whatever is neither 0 nor 1 becomes Auto, including the automatic value.
  return detail == 0 ? engine::MeshDetail::Low : detail == 1 ? engine::MeshDetail::High : engine::MeshDetail::Auto;
}

}  // namespace

int StoredAntiAliasing() { return readChecked(PM::ANTI_ALIASING, validAntiAliasing, "-1, 0, 2 or 4"); }
void StoreAntiAliasing(int samples) {
  // A request for 3 samples, for example, is stored as automatic, not rounded to 2 or 4.
  PM::SetInt(PM::ANTI_ALIASING, validAntiAliasing(samples) ? samples : kAutomaticGraphics);
}

int StoredMeshDetail() { return readChecked(PM::MESH_DETAIL, validMeshDetail, "-1, 0 or 1"); }
void StoreMeshDetail(int detail) { PM::SetInt(PM::MESH_DETAIL, validMeshDetail(detail) ? detail : kAutomaticGraphics); }

engine::RenderQuality GraphicsSettingsInForce() {
  const engine::Options& o = gameOptions();
  engine::RenderQuality q;
  // An option of 0 or more wins over the preference, so 0 is a real choice (off) and only a
  // negative option falls back to the stored value.
  q.multisample = o.antiAliasing >= 0 ? o.antiAliasing : StoredAntiAliasing();
  q.meshDetail = meshDetailOf(o.meshDetail >= 0 ? o.meshDetail : StoredMeshDetail());
  return q;
}

void ApplyGraphicsSettings() { engine::RenderQuality::set(GraphicsSettingsInForce()); }

// Cycles automatic, 0, 2, 4 and back to automatic; an unexpected value also goes to automatic, so
// the cycle recovers.
int NextAntiAliasing(int samples) {
  switch (samples) {
    case kAutomaticGraphics: return 0;
    case 0: return 2;
    case 2: return 4;
    default: return kAutomaticGraphics;
  }
}

// Cycles automatic, 0, 1 and back to automatic in the same way.
int NextMeshDetail(int detail) {
  switch (detail) {
    case kAutomaticGraphics: return 0;
    case 0: return 1;
    default: return kAutomaticGraphics;
  }
}

}  // namespace petloom
