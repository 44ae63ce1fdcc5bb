/*
 * Turns component calls into requests to the Audio service and keeps its own clock-based record of
 * what is playing. A source registers late: its first playable sound goes through attach(), which
 * obtains the id that later requests carry. The destructor unregisters it by that id.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

AudioSource::AudioSource(AudioClipPtr clip, float volume, bool loop)
    : clip_(std::move(clip)), volume_(std::clamp(volume, 0.0f, 1.0f)), loop_(loop) {}

AudioSource::~AudioSource() {
  if (service_) service_->removeSource(id_);
}

bool AudioSource::attach() {
  if (service_) return true;
  Audio* audio = Audio::current();
  if (!audio) {
    // Shared by all sources, so the warning is logged once per process.
    static bool warned = false;
    if (!warned) Log::warn("AudioSource: no Audio service; sounds are not played");
    warned = true;
    return false;
  }
  service_ = audio;
  id_ = audio->addSource(*this);
  return true;
}

void AudioSource::setClip(std::string_view name) {
  if (Audio* audio = Audio::current())
    clip_ = audio->clip(name);
  else
    clip_ = silentClip(std::string(name));
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (playing_ && service_) service_->requestVolume(id_);
}

void AudioSource::play() {
  if (!isActiveAndEnabled() || !clip_ || clip_->silent() || !attach()) return;
  playing_ = true;
  startedAt_ = Time::unscaledTime();
  // The length is fixed here, so a later setClip() or setLoop() does not change when isPlaying()
  // ends; infinity keeps a loop playing until stop().
  playLength_ = loop_ ? std::numeric_limits<double>::infinity() : clip_->duration();
  service_->requestPlay(id_, clip_, volume_, loop_);
}

void AudioSource::stop() {
  playing_ = false;
  if (service_) service_->requestStop(id_);
}

bool AudioSource::isPlaying() const {
  // The device is not asked: a 2 s clip started at 10.0 counts as playing until the clock reaches
  // 12.0.
  return playing_ && Time::unscaledTime() - startedAt_ < playLength_;
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!isActiveAndEnabled() || !clip || clip->silent() || !attach()) return;
  service_->requestOneShot(id_, clip, std::clamp(volumeScale * volume_, 0.0f, 1.0f));
}

void AudioSource::onEnable() {
  if (playOnEnable_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace engine
