#pragma once
// A sound as 16-bit PCM at 44.1 kHz, mono or interleaved stereo. Clips are shared
// (a source and the library hold the same one) and never change once made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::uint32_t id = 0;  // unique in the process; backends key their uploads by it
  std::string name;
  int channels = 1;
  int sampleRate = kSampleRate;
  bool loop = false;  // authored as a loop (a theme); sources still decide
  std::vector<std::int16_t> samples;  // interleaved when stereo

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
  bool silent() const { return samples.empty(); }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A clip with a fresh id. channels outside 1..2 become 1.
AudioClipPtr makeClip(std::string name, int channels, std::vector<std::int16_t> samples, bool loop = false);
// An empty clip: plays nothing and is never "playing".
AudioClipPtr silentClip(std::string name);

}  // namespace engine
