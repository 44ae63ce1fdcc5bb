#pragma once
// The two ways a router plays, and the volume rule, shared by the routers.
#include "engine/audio/audio_clip.h"

namespace engine {
class AudioSource;
}

namespace petloom::sound_play {

// `level` when the stored sound setting is on, else 0.
float Level(float level);

// Restart: a playing source is stopped, then played from its beginning, so rapid
// repeats start the sound again instead of stacking. No source: nothing.
void Restart(engine::AudioSource* source);
// One-shot: the clip once over whatever the source plays. A missing or silent clip
// is skipped (the sound library warned once when it was first asked for), and so is
// any one-shot on a source at volume 0.
void OneShot(engine::AudioSource* source, const engine::AudioClipPtr& clip);
// Stops a source only while it plays.
void StopIfPlaying(engine::AudioSource* source);
void SetVolume(engine::AudioSource* source, float volume);

}  // namespace petloom::sound_play
