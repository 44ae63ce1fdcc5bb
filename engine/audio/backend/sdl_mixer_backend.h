#pragma once
// Sound through SDL2_mixer. Each clip is converted once to the device format and kept
// as a chunk. A source's voice plays on one mixer channel (looping voices on the
// channels reserved for them, so music is never pushed out by effects); its one-shots
// play on free channels tagged with the source, so stop() halts them all together.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kLoopChannels = 2;

  // Opens the audio device; when it cannot, logs once why and returns a silent
  // NullAudioBackend instead, so the caller always gets a working backend.
  static std::unique_ptr<AudioBackend> create();
  ~SdlMixerBackend() override;

  std::string_view name() const override { return "sdl_mixer"; }
  void prepare(const AudioClip& clip) override;
  void play(SourceId source, const AudioClip& clip, float volume, bool loop) override;
  void playOneShot(SourceId source, const AudioClip& clip, float volume) override;
  void stop(SourceId source) override;
  void setVolume(SourceId source, float volume) override;
  void setMasterVolume(float volume) override;
  void setMuted(bool muted) override;

  // Mixer channels now sounding for this source (voice and one-shots).
  int channelsPlaying(SourceId source) const;

 private:
  SdlMixerBackend(int frequency, std::uint16_t format, int channels);
  struct Chunk {
    std::unique_ptr<std::uint8_t[]> data;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    SourceId source = 0;
    bool voice = false;
    float volume = 1.0f;
  };
  Mix_Chunk* chunkFor(const AudioClip& clip);
  int start(int channel, Mix_Chunk* chunk, SourceId source, float volume, bool loop, bool voice);
  void applyMaster();

  int frequency_;
  std::uint16_t format_;
  int deviceChannels_;
  std::unordered_map<std::uint32_t, Chunk> chunks_;  // by clip id
  std::vector<Channel> channels_;
  std::vector<int> voiceChannel_;  // by source id, -1 when none
  float master_ = 1.0f;
  bool muted_ = false;
  bool warnedBusy_ = false;
};

}  // namespace engine
