/*
 * Restarts a pooled effect's sound on activation, stopping the source even when muted so that
 * leftover playback cannot continue.
 */
#include "game/audio/dynamic_audio_auto_arena_effect.h"

#include "game/data/preferences_manager.h"

namespace petloom {

void DynamicAudioAutoArenaEffect::onEnable() {
  engine::AudioSource* s = audioSource.get();
  if (!s) return;
  const bool on = PreferencesManager::Sound();
  s->setVolume(on ? kVolume : 0.0f);
  s->stop();
  if (on) s->play();
}

}  // namespace petloom
