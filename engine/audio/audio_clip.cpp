/*
 * Builds clips: makeClip() numbers them from one process-wide counter, and silentClip() takes the
 * same path with no samples.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>

namespace engine {

AudioClipPtr makeClip(std::string name, int channels, std::vector<std::int16_t> samples, bool loop) {
  static std::atomic<std::uint32_t> nextId{1};
  auto clip = std::make_shared<AudioClip>();
  clip->id = nextId++;
  clip->name = std::move(name);
  clip->channels = channels == 2 ? 2 : 1;
  clip->loop = loop;
  clip->samples = std::move(samples);
  // A stereo frame needs two samples, so 5 samples become 4.
  if (clip->channels == 2 && clip->samples.size() % 2) clip->samples.pop_back();
  return clip;
}

AudioClipPtr silentClip(std::string name) { return makeClip(std::move(name), 1, {}); }

}  // namespace engine
