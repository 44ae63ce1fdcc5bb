#pragma once
// What the Audio service asks of a sound device. The service calls it once per frame
// with the net result of that frame's requests, so a backend never sees a play that
// was replaced later in the same frame.
//
// Each AudioSource has an id; it owns one voice (play/stop/setVolume) and any number
// of one-shots, which stop() cuts along with the voice.
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

using SourceId = std::uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // Before the calls of a frame (frame = Time::frameCount()).
  virtual void beginFrame(std::uint64_t frame) {}
  // Optional: make the clip ready so its first play costs nothing.
  virtual void prepare(const AudioClip& clip) {}

  // Starts the source's voice at the start of the clip, replacing what the voice played.
  virtual void play(SourceId source, const AudioClip& clip, float volume, bool loop) = 0;
  // Plays the clip once over whatever the source plays.
  virtual void playOneShot(SourceId source, const AudioClip& clip, float volume) = 0;
  // Silences the source's voice and every one-shot it started.
  virtual void stop(SourceId source) = 0;
  // Volume of the source's voice (0..1) while it plays.
  virtual void setVolume(SourceId source, float volume) = 0;

  // Everything is multiplied by the master volume; muted plays silently (focus loss).
  virtual void setMasterVolume(float volume) = 0;
  virtual void setMuted(bool muted) = 0;
};

}  // namespace engine
