#pragma once
// The sound service. Sources make requests during the frame; at the end of the frame
// (Phase::EndOfFrame, late) the service sends the net result of each source's requests
// to the backend once: a stop when something of it was audible, then a play from the
// start, then its one-shots in order. It also owns the library of synthesized clips,
// the master volume and the mute switch; the engine's pause (the background) and a
// window without focus mute too, each apart from the player's switch.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_library.h"

namespace engine {

class AudioSource;
class Engine;

class Audio {
 public:
  static constexpr int kPhaseOrder = 1000;
  static constexpr std::size_t kMaxOneShotsPerFrame = 64;

  // A null backend means silence (a NullAudioBackend that records nothing).
  explicit Audio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr,
                 std::string soundDir = SoundLibrary::defaultDirectory());
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  static Audio* current();

  AudioBackend& backend() { return *backend_; }
  // Replaces the backend (stops what the old one played); applies master volume and mute.
  void setBackend(std::unique_ptr<AudioBackend> backend);

  SoundLibrary& sounds() { return sounds_; }
  AudioClipPtr clip(std::string_view name) { return sounds_.get(name); }
  // Renders every recipe and hands each clip to the backend ahead of its first play.
  int preloadAll(std::vector<std::string>* messages = nullptr);

  void setMasterVolume(float v);
  float masterVolume() const { return master_; }
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  // The window lost (true) or regained (false) the focus: silent until it comes back,
  // whatever the player's switch says; the switch is left as it is.
  void setFocusMuted(bool on);
  // Whether the backend is told to be silent now (the switch, the focus or the pause).
  bool silent() const { return muted_ || pausedMute_ || focusMuted_; }

  // Sends the frame's requests (the service's system does this each frame).
  void flush();

 private:
  friend class AudioSource;
  struct Slot {
    AudioSource* owner = nullptr;
    bool used = false;
    bool dirty = false;
    bool stop = false;
    bool play = false;
    bool volume = false;
    bool release = false;  // its source is gone; free the id after the next flush
    AudioClipPtr clip;  // what the pending play plays
    float playVolume = 1.0f;
    bool loop = false;
    double voiceUntil = 0.0;  // unscaled time the voice and one-shots fall silent
  };
  struct OneShot {
    SourceId source;
    AudioClipPtr clip;
    float volume;
  };

  SourceId addSource(AudioSource& s);
  void removeSource(SourceId id);
  void requestPlay(SourceId id, const AudioClipPtr& clip, float volume, bool loop);
  void requestStop(SourceId id);
  void requestVolume(SourceId id);
  void requestOneShot(SourceId id, const AudioClipPtr& clip, float volume);
  void markDirty(Slot& slot, SourceId id);
  void applyMute();

  Engine& engine_;
  int system_ = 0;
  std::unique_ptr<AudioBackend> backend_;
  SoundLibrary sounds_;
  std::vector<Slot> slots_;  // index = source id (0 unused)
  std::vector<SourceId> freeIds_;
  std::vector<SourceId> dirty_;
  std::vector<OneShot> oneShots_;
  float master_ = 1.0f;
  bool muted_ = false;
  bool pausedMute_ = false;
  bool focusMuted_ = false;
  bool warnedOneShots_ = false;
  Audio* previous_ = nullptr;
};

}  // namespace engine
