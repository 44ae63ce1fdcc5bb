#pragma once
// The headless backend: plays nothing and, when recording, keeps every call with
// its frame number so tests can tell what would have been heard.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct AudioCall {
  enum class Kind { Play, OneShot, Stop, Volume, MasterVolume, Mute };
  std::uint64_t frame = 0;
  Kind kind = Kind::Play;
  SourceId source = 0;
  std::string clip;
  float volume = 0.0f;  // Mute: 1 when muted
  bool loop = false;
};

class NullAudioBackend final : public AudioBackend {
 public:
  // Recording keeps a growing list; hosts that only need silence pass false.
  explicit NullAudioBackend(bool record = true) : record_(record) {}

  std::string_view name() const override { return "null"; }
  void beginFrame(std::uint64_t frame) override { frame_ = frame; }
  void play(SourceId source, const AudioClip& clip, float volume, bool loop) override;
  void playOneShot(SourceId source, const AudioClip& clip, float volume) override;
  void stop(SourceId source) override;
  void setVolume(SourceId source, float volume) override;
  void setMasterVolume(float volume) override;
  void setMuted(bool muted) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  // Calls of one kind, optionally only those of a clip.
  std::size_t count(AudioCall::Kind kind, std::string_view clip = {}) const;
  void clear() { calls_.clear(); }
  bool recording() const { return record_; }
  void setRecording(bool on) { record_ = on; }

 private:
  void add(AudioCall::Kind kind, SourceId source, const AudioClip* clip, float volume, bool loop);
  bool record_;
  std::uint64_t frame_ = 0;
  std::vector<AudioCall> calls_;
};

}  // namespace engine
