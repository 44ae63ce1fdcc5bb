/*
 * Small null-tolerant helpers through which the routers drive audio sources, with the stored sound
 * setting read afresh on each Level call.
 */
#include "game/audio/sound_play.h"

#include "engine/audio/audio_source.h"
#include "game/data/preferences_manager.h"

namespace petloom::sound_play {

// With sound on, Level(0.4f) gives 0.4, and with it off 0, so callers can pass their normal volume
// without checking the setting.
float Level(float level) { return PreferencesManager::Sound() ? level : 0.0f; }

void Restart(engine::AudioSource* source) {
  if (!source) return;
  if (source->isPlaying()) source->stop();
  source->play();
}

void OneShot(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
  // At volume 0 (sound off) there is nothing to hear, so nothing is sent.
  if (!source || !clip || clip->silent() || source->volume() <= 0.0f) return;
  source->playOneShot(clip);
}

void StopIfPlaying(engine::AudioSource* source) {
  if (source && source->isPlaying()) source->stop();
}

void SetVolume(engine::AudioSource* source, float volume) {
  if (source) source->setVolume(volume);
}

}  // namespace petloom::sound_play
