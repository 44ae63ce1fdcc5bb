/*
 * Gathers what the sources ask for during a frame and turns it into backend calls in flush. A
 * source's id is its index in slots_, and dirty_ lists each slot with a pending stop, play or
 * volume change once; one-shots wait in a list of their own. voiceUntil estimates from clip
 * lengths, on the unscaled clock, when a source falls silent, and so decides whether a stop or a
 * volume change needs sending.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <limits>

#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

namespace {
Audio* g_current = nullptr;
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend, std::string soundDir)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>(false)),
      sounds_(std::move(soundDir)) {
  slots_.reserve(256);
  slots_.emplace_back();  // id 0 names no source
  freeIds_.reserve(256);
  dirty_.reserve(256);
  oneShots_.reserve(kMaxOneShotsPerFrame);
  // Remembers the service that was current, so the destructor can put it back.
  previous_ = g_current;
  g_current = this;
  system_ = engine_.addSystem(Phase::EndOfFrame, [this] { flush(); }, kPhaseOrder);
}

Audio::~Audio() {
  engine_.removeSystem(system_);
  // Detaches the sources that are still alive, so none keeps a pointer to a destroyed service.
  for (Slot& s : slots_)
    if (s.owner) {
      s.owner->service_ = nullptr;
      s.owner->id_ = 0;
    }
  if (g_current == this) g_current = previous_;
}

Audio* Audio::current() { return g_current; }

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>(false);
  for (Slot& s : slots_) s.voiceUntil = 0.0;  // the new device plays nothing yet
  backend_->setMasterVolume(master_);
  applyMute();
}

int Audio::preloadAll(std::vector<std::string>* messages) {
  const int n = sounds_.loadAll(messages);
  for (auto& [name, clip] : sounds_.clips())
    if (clip && !clip->silent()) backend_->prepare(*clip);
  return n;
}

void Audio::setMasterVolume(float v) {
  master_ = std::clamp(v, 0.0f, 1.0f);
  backend_->setMasterVolume(master_);
}

void Audio::setMuted(bool muted) {
  if (muted_ == muted) return;
  muted_ = muted;
  applyMute();
}

void Audio::setFocusMuted(bool on) {
  if (focusMuted_ == on) return;
  focusMuted_ = on;
  applyMute();
}

// Sends the combined state: clearing one cause leaves the backend muted while another still holds.
void Audio::applyMute() { backend_->setMuted(silent()); }

SourceId Audio::addSource(AudioSource& s) {
  SourceId id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    // Growing slots_ may move every slot, so no Slot reference may be kept across a call to this
    // method.
    id = static_cast<SourceId>(slots_.size());
    slots_.emplace_back();
  }
  slots_[id] = Slot{};
  slots_[id].used = true;
  slots_[id].owner = &s;
  return id;
}

void Audio::removeSource(SourceId id) {
  if (id == 0 || id >= slots_.size() || !slots_[id].used) return;
  Slot& slot = slots_[id];
  slot.owner = nullptr;
  // A sounding or dirty id cannot be reused yet, or its stop could hit the source that takes it
  // over. flush sends the stop first and then frees the id.
  if (slot.voiceUntil > Time::unscaledTime() || slot.dirty) {
    requestStop(id);
    slot.release = true;
  } else {
    slot = Slot{};
    freeIds_.push_back(id);
  }
}

void Audio::markDirty(Slot& slot, SourceId id) {
  if (slot.dirty) return;
  slot.dirty = true;
  dirty_.push_back(id);
}

void Audio::requestPlay(SourceId id, const AudioClipPtr& clip, float volume, bool loop) {
  Slot& slot = slots_[id];
  // Leaves an earlier stop in place, so stop then play in one frame restarts the sound. Of several
  // plays in a frame, the last one wins.
  slot.play = true;
  slot.clip = clip;
  slot.playVolume = volume;
  slot.loop = loop;
  markDirty(slot, id);
}

void Audio::requestStop(SourceId id) {
  Slot& slot = slots_[id];
  slot.stop = true;
  // A stop also cancels the play and volume change asked for before it; a play requested
  // afterwards still goes out.
  slot.play = false;
  slot.volume = false;
  slot.clip.reset();
  // One-shots asked for earlier this frame are cut with the rest.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [id](const OneShot& o) { return o.source == id; }),
                  oneShots_.end());
  markDirty(slot, id);
}

void Audio::requestVolume(SourceId id) {
  Slot& slot = slots_[id];
  slot.volume = true;
  markDirty(slot, id);
}

void Audio::requestOneShot(SourceId id, const AudioClipPtr& clip, float volume) {
  if (oneShots_.size() >= kMaxOneShotsPerFrame) {
    if (!warnedOneShots_) Log::warnf("audio: more than {} one-shots in a frame; extra ones dropped", kMaxOneShotsPerFrame);
    warnedOneShots_ = true;
    return;
  }
  oneShots_.push_back({id, clip, volume});
}

void Audio::flush() {
  const double now = Time::unscaledTime();
  backend_->beginFrame(Time::frameCount());
  // The engine's pause is polled here, so a change reaches the backend with the next flush.
  if (engine_.paused() != pausedMute_) {
    pausedMute_ = engine_.paused();
    applyMute();
  }

  for (SourceId id : dirty_) {
    Slot& slot = slots_[id];
    if (slot.stop && slot.voiceUntil > now) {
      backend_->stop(id);
      slot.voiceUntil = 0.0;
    }
    if (slot.play && slot.clip) {
      // The owner's volume is read now, so a change made after the play request counts and needs
      // no separate setVolume.
      backend_->play(id, *slot.clip, slot.owner ? slot.owner->volume() : slot.playVolume, slot.loop);
      // The maximum keeps a longer one-shot in the estimate: at time 10, a 0.5 s clip over a
      // one-shot ending at 12 leaves 12. A loop never runs out by itself; a stop resets it to 0.
      slot.voiceUntil = std::max(slot.voiceUntil, slot.loop ? kForever : now + slot.clip->duration());
    } else if (slot.volume && slot.owner && slot.voiceUntil > now) {
      backend_->setVolume(id, slot.owner->volume());
    }
    slot.stop = slot.play = slot.volume = false;
    slot.clip.reset();
  }
  // One-shots go out after the stops, so this frame's stop does not cut those requested after it.
  for (const OneShot& o : oneShots_) {
    backend_->playOneShot(o.source, *o.clip, o.volume);
    Slot& slot = slots_[o.source];
    slot.voiceUntil = std::max(slot.voiceUntil, now + o.clip->duration());
  }
  oneShots_.clear();
  for (SourceId id : dirty_) {
    Slot& slot = slots_[id];
    slot.dirty = false;
    // The stop has been sent by now, so the id can go to a new source.
    if (slot.release) {
      slot = Slot{};
      freeIds_.push_back(id);
    }
  }
  dirty_.clear();
}

}  // namespace engine
