#pragma once
// A sound emitter on an object: one clip with volume and loop, plus one-shots.
//
// play() starts the clip from its beginning (again, if it was playing). Requests are
// collected during the frame and reach the device once at its end, so calling
// stop() + play() five times in one frame is heard once, from the start. stop() also
// cuts the one-shots this source started. Playback runs in real time (time scale does
// not slow it); isPlaying() turns false when a non-looping clip has run its length.
// Disabling the component or deactivating its object stops it.
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip, float volume = 1.0f, bool loop = false);
  ~AudioSource() override;

  void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  // A clip of the Audio service's library by name.
  void setClip(std::string_view name);
  const AudioClipPtr& clip() const { return clip_; }

  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to 0..1; applies to the playing voice
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }  // takes effect at the next play()
  bool playOnEnable() const { return playOnEnable_; }
  void setPlayOnEnable(bool on) { playOnEnable_ = on; }

  void play();
  void stop();
  bool isPlaying() const;
  // Plays the clip once over whatever this source plays, at volumeScale x volume().
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  SourceId id() const { return id_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Audio;
  bool attach();
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnEnable_ = false;
  bool playing_ = false;
  double startedAt_ = 0.0;  // unscaled time of the last play()
  double playLength_ = 0.0;
  SourceId id_ = 0;
  Audio* service_ = nullptr;
};

}  // namespace engine
