#pragma once
// Renders a sound recipe to 16-bit PCM at 44.1 kHz. Deterministic: the same recipe
// gives the same samples (noise uses its own seeded generator, never the game's).
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace engine {

AudioClipPtr renderRecipe(const SoundRecipe& recipe);

}  // namespace engine
