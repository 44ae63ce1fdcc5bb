/*
 * Stands in for a sound device by turning calls into list entries. The playback and volume calls
 * all go through add(), which stamps them with the frame last given to beginFrame(), so that call
 * must come first for the numbers to be right. count() then searches the list.
 */
#include "engine/audio/null_audio_backend.h"

namespace engine {

void NullAudioBackend::add(AudioCall::Kind kind, SourceId source, const AudioClip* clip, float volume, bool loop) {
  if (!record_) return;
  // Calls without a clip, such as Stop, are stored with an empty name.
  calls_.push_back({frame_, kind, source, clip ? clip->name : std::string(), volume, loop});
}

void NullAudioBackend::play(SourceId source, const AudioClip& clip, float volume, bool loop) {
  add(AudioCall::Kind::Play, source, &clip, volume, loop);
}
void NullAudioBackend::playOneShot(SourceId source, const AudioClip& clip, float volume) {
  add(AudioCall::Kind::OneShot, source, &clip, volume, false);
}
void NullAudioBackend::stop(SourceId source) { add(AudioCall::Kind::Stop, source, nullptr, 0.0f, false); }
void NullAudioBackend::setVolume(SourceId source, float volume) {
  add(AudioCall::Kind::Volume, source, nullptr, volume, false);
}
void NullAudioBackend::setMasterVolume(float volume) { add(AudioCall::Kind::MasterVolume, 0, nullptr, volume, false); }
void NullAudioBackend::setMuted(bool muted) { add(AudioCall::Kind::Mute, 0, nullptr, muted ? 1.0f : 0.0f, false); }

// An empty clip name matches every call of the kind.
std::size_t NullAudioBackend::count(AudioCall::Kind kind, std::string_view clip) const {
  std::size_t n = 0;
  for (const AudioCall& c : calls_)
    if (c.kind == kind && (clip.empty() || c.clip == clip)) ++n;
  return n;
}

}  // namespace engine
