/*
 * Maps sources to SDL_mixer channels and clips to mixer chunks. Both kinds of play get their chunk
 * from chunkFor() and go through start(), which records in channels_ who owns the channel. The
 * mixer reuses finished channels, so voiceChannel_ is only a hint: play() and setVolume() check it
 * against channels_ before touching the channel.
 */
#include "engine/audio/backend/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 90.1 and so 90.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<AudioBackend> SdlMixerBackend::create() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warnf("audio: no sound device ({}); playing silently", SDL_GetError());
    return std::make_unique<NullAudioBackend>(false);
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::warnf("audio: cannot open the sound device ({}); playing silently", Mix_GetError());
    // Balances the SDL_InitSubSystem above, since no backend object will exist to do it in its
    // destructor.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioBackend>(false);
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may have opened with other settings than requested; chunkFor() converts to what is
  // reported here.
  Mix_QuerySpec(&frequency, &format, &channels);
  return std::unique_ptr<AudioBackend>(new SdlMixerBackend(frequency, format, channels));
}

SdlMixerBackend::SdlMixerBackend(int frequency, std::uint16_t format, int channels)
    : frequency_(frequency), format_(format), deviceChannels_(channels) {
  Mix_AllocateChannels(kChannels);
  // Reserved channels are skipped when the mixer picks one itself (channel -1), so one-shots
  // cannot land on the first two.
  Mix_ReserveChannels(kLoopChannels);
  channels_.resize(kChannels);
  voiceChannel_.reserve(256);
  chunks_.reserve(64);
  Log::infof("audio: {} Hz, {} channels, {} mixer channels", frequency_, deviceChannels_, kChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
  // Playback must end before the chunks are freed, because the mixer reads their memory while a
  // channel sounds.
  Mix_HaltChannel(-1);
  for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);  // the sample memory is ours and goes with `data`
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.id); it != chunks_.end()) return it->second.chunk;
  if (clip.samples.empty()) return nullptr;

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format_,
                        static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
    Log::warnf("audio: cannot convert clip '{}' ({})", clip.name, SDL_GetError());
    // An empty entry remembers the failure, so later plays return null at the lookup above without
    // converting or warning again.
    chunks_[clip.id] = Chunk{};
    return nullptr;
  }
  const int bytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
  cvt.len = bytes;
  Chunk c;
  // The conversion works in place and may grow the data, so the buffer is len_mult times the
  // source size. Mono to stereo at the same rate and format turns 88200 bytes into 176400.
  c.data.reset(new std::uint8_t[static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult))]);
  std::memcpy(c.data.get(), clip.samples.data(), static_cast<std::size_t>(bytes));
  cvt.buf = c.data.get();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::warnf("audio: cannot convert clip '{}' ({})", clip.name, SDL_GetError());
    chunks_[clip.id] = Chunk{};
    return nullptr;
  }
  const Uint32 len = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
  // The mixer does not copy this memory; the chunk points into c.data, which therefore has to stay
  // in chunks_ as long as the chunk is used. Moving c below keeps the address.
  c.chunk = Mix_QuickLoad_RAW(c.data.get(), len);
  if (!c.chunk) Log::warnf("audio: cannot load clip '{}' ({})", clip.name, Mix_GetError());
  Mix_Chunk* result = c.chunk;
  chunks_[clip.id] = std::move(c);
  return result;
}

void SdlMixerBackend::prepare(const AudioClip& clip) { chunkFor(clip); }

int SdlMixerBackend::start(int channel, Mix_Chunk* chunk, SourceId source, float volume, bool loop, bool voice) {
  // Channel -1 asks for the first free unreserved channel, and a loop count of -1 repeats without
  // end.
  const int ch = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) {
    if (!warnedBusy_) Log::warnf("audio: no free mixer channel ({}); a sound was dropped", Mix_GetError());
    warnedBusy_ = true;
    return -1;
  }
  // The group tag is what lets stop() halt the voice and the one-shots with one call. A reused
  // channel gets its new owner's tag here.
  Mix_GroupChannel(ch, static_cast<int>(source));
  channels_[ch] = Channel{source, voice, volume};
  Mix_Volume(ch, mixVolume(volume));
  return ch;
}

void SdlMixerBackend::play(SourceId source, const AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return;
  if (voiceChannel_.size() <= source) voiceChannel_.resize(source + 1, -1);

  int channel = voiceChannel_[source];
  // The channel may since have gone to another source or to a one-shot of this one; halting it
  // then would cut the wrong sound.
  if (channel >= 0 && channels_[channel].source == source && channels_[channel].voice) {
    Mix_HaltChannel(channel);  // replay on the same channel, from the start
  } else {
    channel = -1;
    // If both reserved channels are busy, channel stays -1 and the loop competes for an ordinary
    // one.
    if (loop)
      for (int ch = 0; ch < kLoopChannels; ++ch)
        if (!Mix_Playing(ch)) {
          channel = ch;
          break;
        }
  }
  // A failed start stores -1, so no stale channel is left behind.
  voiceChannel_[source] = start(channel, chunk, source, volume, loop, true);
}

void SdlMixerBackend::playOneShot(SourceId source, const AudioClip& clip, float volume) {
  if (Mix_Chunk* chunk = chunkFor(clip)) start(-1, chunk, source, volume, false, false);
}

void SdlMixerBackend::stop(SourceId source) {
  Mix_HaltGroup(static_cast<int>(source));
  // Clearing the records also covers channels that had already finished, so later ownership checks
  // fail for them.
  for (Channel& c : channels_)
    if (c.source == source) c = Channel{};
  if (source < voiceChannel_.size()) voiceChannel_[source] = -1;
}

void SdlMixerBackend::setVolume(SourceId source, float volume) {
  if (source >= voiceChannel_.size()) return;
  const int ch = voiceChannel_[source];
  if (ch < 0 || channels_[ch].source != source || !channels_[ch].voice) return;
  channels_[ch].volume = volume;
  Mix_Volume(ch, mixVolume(volume));
}

// Muting leaves master_ untouched, so a volume set while muted takes effect on unmuting.
void SdlMixerBackend::applyMaster() { Mix_MasterVolume(mixVolume(muted_ ? 0.0f : master_)); }

void SdlMixerBackend::setMasterVolume(float volume) {
  master_ = volume;
  applyMaster();
}

void SdlMixerBackend::setMuted(bool muted) {
  muted_ = muted;
  applyMaster();
}

int SdlMixerBackend::channelsPlaying(SourceId source) const {
  int n = 0;
  // A record outlives its sound, so the mixer is asked whether the channel is still active.
  for (int ch = 0; ch < kChannels; ++ch)
    if (channels_[ch].source == source && Mix_Playing(ch)) ++n;
  return n;
}

}  // namespace engine
