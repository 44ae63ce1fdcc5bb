#pragma once
// Builds each scene's sound router with its sources and clips. Clips are synthesized
// from assets/sounds/<name>.json when the router is built, so no sound is rendered
// while a scene runs; a clip without a recipe is silent, with one warning from the
// sound library when it is first asked for, and its requests are skipped.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace petloom {

class AudioMainController;
class AudioArenaController;
class AudioAutoArenaController;

// The runner's and the land's router, with the vibration service's start step.
AudioMainController& BuildAudioMainController(engine::World& w, engine::GameObject* parent);
// The arena effects' router.
AudioArenaController& BuildAudioArenaController(engine::World& w, engine::GameObject* parent);
// The auto arena's router.
AudioAutoArenaController& BuildAudioAutoArenaController(engine::World& w, engine::GameObject* parent);

// Which recipe a router's field plays.
struct RouterClip {
  std::string_view field;  // "AudioMainController.soundFly"
  std::string_view clip;   // recipe name under assets/sounds
};
std::span<const RouterClip> RouterClips();

// Every router clip has a recipe that parses cleanly, renders to sound, does not clip
// and is not shrill (tones at most kMaxToneHz; noise filtered at most kMaxNoiseHz).
// Lines are "sounds: ..." errors and "warning: sounds: ..." warnings. Without `render`
// the recipes are parsed and checked but not rendered (silence and clipping go unseen).
inline constexpr float kMaxToneHz = 4200.0f;
inline constexpr float kMaxNoiseHz = 8000.0f;
void CheckSoundContent(const std::filesystem::path& assets, std::vector<std::string>& out, bool render = true);

}  // namespace petloom
