/*
 * Plays sources through the engine loop against a backend that records its calls, then compares
 * that record frame by frame. Requests made on a source change its own state at once but reach the
 * backend with the next frame, already reduced to what should be heard. The remaining tests render
 * recipes into clips and check lengths, error messages and caching, then try the SDL backend with
 * a missing and a dummy driver. The time scale and the SDL driver variable are shared by the whole
 * process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/backend/sdl_mixer_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "tests/support/alloc_counter.h"

using namespace engine;
using Kind = AudioCall::Kind;

namespace {

constexpr float kDt = 0.02f;

// Builds a one-voice clip in memory. The release is set to zero because it is added after the
// duration, so the clip lasts exactly the given seconds and tests can count frames against it.
AudioClipPtr tone(const char* name, float seconds, bool loop = false) {
  SoundRecipe r;
  r.name = name;
  r.loop = loop;
  SynthVoice v;
  v.duration = seconds;
  v.env.release = 0.0f;
  r.voices.push_back(v);
  return renderRecipe(r);
}

// The audio service owns the backend, and record is a plain pointer into it, valid as long as
// audio lives. The order of the members matters: they are initialised as declared, so the engine
// and record must come before audio, which uses both. Passing true turns the recording on.
struct AudioWorld {
  Engine engine;
  NullAudioBackend* record;
  Audio audio;
  AudioWorld() : record(new NullAudioBackend(true)), audio(engine, std::unique_ptr<AudioBackend>(record)) {}

  // Each recorded call carries the number of the frame that sent it, so passing Time::frameCount()
  // right after a frame gives exactly what that frame sent, in order.
  std::vector<AudioCall> callsIn(std::uint64_t frame) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : record->calls())
      if (c.frame == frame) out.push_back(c);
    return out;
  }
};

}  // namespace

TEST(AudioSource, FiveRestartsInOneFrameAreHeardOnceFromTheStart) {
  AudioWorld w;
  auto clip = tone("blip", 1.0f);
  auto& src = w.engine.world().create("s").addComponent<AudioSource>(clip);

  // Not playing before: one start, no stop.
  for (int i = 0; i < 5; ++i) {
    // The first pass finds the source silent and skips the stop. The play below makes isPlaying()
    // true at once, so the four later passes do stop and restart. None of those stops may reach
    // the backend, which has not started anything yet.
    if (src.isPlaying()) src.stop();
    src.play();
  }
  w.engine.frame(kDt);
  auto calls = w.callsIn(Time::frameCount());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::Play);
  EXPECT_EQ(calls[0].clip, "blip");

  // Playing: one stop then one start from the beginning, in the frame of the requests.
  w.engine.run(5, kDt);
  ASSERT_TRUE(src.isPlaying());
  for (int i = 0; i < 5; ++i) {
    src.stop();
    src.play();
  }
  w.engine.frame(kDt);
  calls = w.callsIn(Time::frameCount());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::Stop);
  EXPECT_EQ(calls[1].kind, Kind::Play);
  // One play from the first burst and one from the second: ten requests in total became two
  // starts.
  EXPECT_EQ(w.record->count(Kind::Play), 2u);
}

TEST(AudioSource, StoppingCutsItsOneShots) {
  AudioWorld w;
  auto music = tone("music", 2.0f, true);
  auto boom = tone("boom", 1.0f);
  auto& fxSrc = w.engine.world().create("fx").addComponent<AudioSource>();
  auto& other = w.engine.world().create("other").addComponent<AudioSource>(music, 0.5f, true);
  other.play();
  fxSrc.playOneShot(boom);
  w.engine.frame(kDt);
  ASSERT_EQ(w.record->count(Kind::OneShot, "boom"), 1u);
  EXPECT_FALSE(fxSrc.isPlaying());  // one-shots are not the source's own voice

  // A source that only plays one-shots still gets a stop: it is audible.
  fxSrc.stop();
  w.engine.frame(kDt);
  auto calls = w.callsIn(Time::frameCount());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::Stop);
  EXPECT_EQ(calls[0].source, fxSrc.id());

  // A one-shot asked for before a stop in the same frame is never heard; one after it is.
  fxSrc.playOneShot(boom);
  fxSrc.stop();
  fxSrc.playOneShot(tone("after", 0.5f), 0.5f);
  w.engine.frame(kDt);
  // Just one call comes out of the three requests. The pending "boom" is dropped, and no stop is
  // sent because the stop a frame earlier had already silenced this source.
  calls = w.callsIn(Time::frameCount());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::OneShot);
  EXPECT_EQ(calls[0].clip, "after");
  EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
  EXPECT_EQ(w.record->count(Kind::Stop), 1u);  // the other source was never stopped
}

TEST(AudioSource, PlayingStateLoopAndVolume) {
  AudioWorld w;
  auto shortClip = tone("short", 0.1f);
  auto& once = w.engine.world().create("once").addComponent<AudioSource>(shortClip, 0.8f);
  auto& looped = w.engine.world().create("loop").addComponent<AudioSource>(shortClip, 0.4f, true);
  once.play();
  looped.play();
  EXPECT_TRUE(once.isPlaying());  // at once, before the frame sends it
  Time::setTimeScale(0.0f);       // sound runs in real time
  // Six frames of 0.02 s make 0.12 s, just past the end of the 0.1 s clip. The one-time source has
  // finished by itself, while the looping one plays on, even though scaled time stood still.
  w.engine.run(6, kDt);
  Time::setTimeScale(1.0f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());

  const auto& plays = w.record->calls();
  ASSERT_EQ(w.record->count(Kind::Play), 2u);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_TRUE(plays[1].loop);

  // A volume change reaches the playing voice; set in the frame of a play it rides on the play.
  looped.setVolume(0.25f);
  w.engine.frame(kDt);
  auto calls = w.callsIn(Time::frameCount());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::Volume);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.25f);
  // This source had run out, so play starts it anew. The volume set afterwards still applies to
  // that start, and no separate volume call follows it.
  once.play();
  once.setVolume(0.3f);
  w.engine.frame(kDt);
  calls = w.callsIn(Time::frameCount());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, Kind::Play);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.3f);
}

TEST(AudioSource, DeactivationAndDestructionStopIt) {
  AudioWorld w;
  auto clip = tone("theme", 1.0f, true);
  auto& obj = w.engine.world().create("music");
  auto& src = obj.addComponent<AudioSource>(clip, 1.0f, true);
  src.play();
  w.engine.frame(kDt);
  obj.setActive(false);
  // The source reports silence right after deactivation, before any frame. The backend gets its
  // stop with the frame below, and the play asked for in between leaves no trace.
  EXPECT_FALSE(src.isPlaying());
  src.play();  // ignored while inactive
  w.engine.frame(kDt);
  EXPECT_EQ(w.record->count(Kind::Stop), 1u);
  EXPECT_EQ(w.record->count(Kind::Play), 1u);

  // playOnEnable starts it again; destroying the object stops it.
  src.setPlayOnEnable(true);
  obj.setActive(true);
  w.engine.frame(kDt);
  EXPECT_EQ(w.record->count(Kind::Play), 2u);
  w.engine.world().destroy(obj);
  // The object is gone by now, yet its looping voice must still be stopped in the backend, or the
  // theme would play on with nothing left to control it.
  w.engine.run(2, kDt);
  EXPECT_EQ(w.record->count(Kind::Stop), 2u);
}

// The backend gets one combined flag, on while either the pause or the user's mute holds. The four
// changes give paused, paused and muted, muted, neither: 1, 1, 1, 0. Unpausing must not undo the
// user's own mute.
TEST(AudioService, PauseAndUserMuteReachTheBackend) {
  AudioWorld w;
  w.engine.setPaused(true);
  w.engine.frame(kDt);
  w.audio.setMuted(true);
  w.engine.setPaused(false);
  w.engine.frame(kDt);  // still muted by the user
  w.audio.setMuted(false);
  std::vector<float> mutes;
  for (const AudioCall& c : w.record->calls())
    if (c.kind == Kind::Mute) mutes.push_back(c.volume);
  EXPECT_EQ(mutes, (std::vector<float>{1, 1, 1, 0}));
}

TEST(AudioService, NoAllocationPerFrameOnceSourcesExist) {
  Engine engine;
  // A recording backend would not do here, because its growing list of calls would allocate during
  // the measured frames.
  Audio audio(engine);  // silent backend, nothing recorded
  auto clip = tone("c", 0.05f);
  auto& a = engine.world().create("a").addComponent<AudioSource>(clip);
  auto& b = engine.world().create("b").addComponent<AudioSource>(clip, 1.0f, true);
  a.play();
  b.play();
  a.playOneShot(clip);
  // These frames let first-time allocations happen before the count is read.
  engine.run(3, kDt);
  const auto before = alloc_counter::count();
  // Each pass repeats the busiest case for a source, with a restart, a one-shot and a volume
  // change in the same frame, so queued requests have to reuse storage they already hold.
  for (int i = 0; i < 50; ++i) {
    a.stop();
    a.play();
    a.playOneShot(clip, 0.5f);
    b.setVolume(i % 2 ? 0.5f : 1.0f);
    engine.frame(kDt);
  }
  EXPECT_EQ(alloc_counter::count(), before);
}

// With no audio service in the engine, play must not leave the source believing it is playing. At
// most one warning is allowed, so a game running without sound does not fill its log.
TEST(AudioService, SourceWithoutServiceDoesNothing) {
  Engine engine;
  LogCapture log;
  auto& src = engine.world().create("s").addComponent<AudioSource>(tone("x", 0.2f));
  src.play();
  src.playOneShot(src.clip());
  engine.frame(kDt);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_LE(log.warnings().size(), 1u);
}

// A clip ends where its last layer ends, release included: 0.5 + 0.1 = 0.6 s. At 120 bpm a beat is
// 0.5 s, so 1 + 1 + 2 beats give 2 s. The chord's arpeggio adds nothing to its 0.4 + 0.05 s. A
// given length wins over the layers, cutting 1.9 + 0.5 s to 2. The noise row sets no release and
// gets 0.03 s by default.
TEST(SoundRecipe, RenderedLengthFollowsTheRecipe) {
  struct Case {
    const char* json;
    double seconds;
    int channels;
    bool loop;
  };
  const Case cases[] = {
      {R"({"layers":[{"type":"tone","duration":0.5,"env":{"release":0.1}}]})", 0.6, 1, false},
      {R"({"channels":2,"layers":[{"type":"tone","start":0.25,"duration":0.25,"env":{"release":0}}]})", 0.5, 2, false},
      {R"({"layers":[{"type":"sequence","bpm":120,"gap":0,"notes":[["C4",1],["rest",1],["E4",2]],
           "env":{"release":0}}]})", 2.0, 1, false},
      {R"({"layers":[{"type":"chord","notes":["C4","E4","G4"],"arpeggio":0.1,"duration":0.4,
           "env":{"release":0.05}}]})", 0.45, 1, false},
      {R"({"loop":true,"length":2,"layers":[{"type":"tone","duration":1.9,"env":{"release":0.5}}]})", 2.0, 1, true},
      {R"({"layers":[{"type":"noise","duration":0.3,"lowpass":800,"lowpassEnd":3000}]})", 0.33, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> messages;
    const AudioClipPtr clip = renderRecipe(parseRecipeText(c.json, "sounds/t.json", "t", &messages));
    // The text after << is evaluated only when the check fails, so messages[0] is not read while
    // the list is empty.
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->loop, c.loop);
    EXPECT_EQ(clip->frames(), static_cast<std::size_t>(std::lround(c.seconds * 44100)));
    // Frames count moments in time and samples count values, so a stereo clip holds two samples
    // per frame.
    EXPECT_EQ(clip->samples.size(), clip->frames() * static_cast<std::size_t>(c.channels));
    EXPECT_FALSE(clip->silent());
  }
}

TEST(SoundRecipe, AbsurdValuesAreClampedOrSilencedWithAMessage) {
  struct Case {
    const char* label;
    Json doc;
    const char* field;  // named in the message
    bool silent;
    double seconds;  // when not silent
  };
  // Starts from a good 0.2 s tone without release and replaces the given fields, so each case has
  // a single thing wrong and the expected length stays exact.
  auto layer = [](Json fields) {
    Json l = {{"type", "tone"}, {"duration", 0.2}, {"env", {{"release", 0.0}}}};
    l.update(fields);
    return Json{{"layers", Json::array({l})}};
  };
  // JSON text has no way to write NaN, so these cases are built as values and go to parseRecipe,
  // not to the text parser.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values that are merely too large are pulled back to the limit and still sound: 500 s becomes
  // 30 s, or 1,323,000 frames. Negative times, NaN and unknown notes have no sensible nearest
  // value, so the clip is silent.
  const Case cases[] = {
      {"negative duration", layer({{"duration", -1.0}}), "layers[0].duration", true, 0},
      {"NaN frequency", layer({{"freq", nan}}), "layers[0].freq", true, 0},
      {"NaN volume", layer({{"volume", nan}}), "layers[0].volume", true, 0},
      {"negative attack", layer({{"env", {{"attack", -0.1}}}}), "layers[0].env.attack", true, 0},
      {"frequency beyond 20 kHz", layer({{"freq", 96000.0}}), "layers[0].freq", false, 0.2},
      {"frequency end beyond 20 kHz", layer({{"freqEnd", 25000.0}}), "layers[0].freqEnd", false, 0.2},
      {"duration over 30 s", layer({{"duration", 500.0}}), "layers[0].duration", false, 30.0},
      {"unknown note", layer({{"freq", "H9"}}), "layers[0].freq", true, 0},
      {"no layers", Json{{"volume", 1}}, "layers", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    std::vector<std::string> messages;
    const AudioClipPtr clip = renderRecipe(parseRecipe(c.doc, "sounds/bad.json", "bad", &messages));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("sounds/bad.json"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(std::string("'") + c.field + "'"), std::string::npos) << messages[0];
    EXPECT_TRUE(log.contains(LogLevel::Warn, c.field));
    EXPECT_EQ(clip->silent(), c.silent);
    if (!c.silent) {
      EXPECT_EQ(clip->frames(), static_cast<std::size_t>(std::lround(c.seconds * 44100)));
    }
  }

  LogCapture log;
  std::vector<std::string> messages;
  const AudioClipPtr broken = renderRecipe(parseRecipeText("{\"layers\": [", "sounds/broken.json", "b", &messages));
  EXPECT_TRUE(broken->silent());
  EXPECT_TRUE(log.contains(LogLevel::Warn, "sounds/broken.json"));
}

// Sharps and flats meet on the same pitch, as A#4 and Bb4 show, lower case is accepted, and one
// octave down halves the frequency: a3 is 220. Rejected are an unknown letter, a missing octave
// and an octave of two digits.
TEST(SoundRecipe, NoteNames) {
  struct Case {
    const char* note;
    float hz;  // 0 = not a note
  };
  const Case cases[] = {{"A4", 440.0f},  {"C4", 261.626f}, {"A#4", 466.164f}, {"Bb4", 466.164f},
                        {"C6", 1046.5f}, {"a3", 220.0f},   {"H4", 0},         {"A", 0},
                        {"C#", 0},       {"A44", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    auto f = noteFrequency(c.note);
    if (c.hz == 0) {
      EXPECT_FALSE(f.has_value());
    } else {
      ASSERT_TRUE(f.has_value());
      EXPECT_NEAR(*f, c.hz, 0.01f);
    }
  }
}

TEST(SoundRecipe, RenderingIsDeterministicAndStartsAtTheRecipeStart) {
  const char* json = R"({"layers":[{"type":"noise","start":0.1,"duration":0.1},
                                   {"type":"tone","wave":"saw","freq":300,"start":0.1,"duration":0.1}]})";
  const AudioClipPtr a = renderRecipe(parseRecipeText(json, "t", "t"));
  const AudioClipPtr b = renderRecipe(parseRecipeText(json, "t", "t"));
  EXPECT_EQ(a->samples, b->samples);
  // A start of 0.1 s at 44,100 samples per second leaves 4410 silent samples in this mono clip.
  for (std::size_t i = 0; i < 4410; ++i) ASSERT_EQ(a->samples[i], 0) << i;  // silent until 0.1 s
  // Equal sound does not mean the same clip: each render gets its own id, so the two can be told
  // apart.
  EXPECT_NE(a->id, b->id);
}

TEST(SoundLibrary, AuthoredSetRendersCleanAndIsCached) {
  SoundLibrary lib;
  std::vector<std::string> messages;
  lib.loadAll(&messages);
  EXPECT_TRUE(messages.empty()) << messages[0];
  for (const char* name : {"coin", "whoosh", "thud", "pop", "win", "lose", "click", "hit", "eat", "theme"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(lib.contains(name));
    const AudioClipPtr clip = lib.get(name);
    EXPECT_FALSE(clip->silent());
    EXPECT_LT(clip->duration(), 10.0);
  }
  EXPECT_TRUE(lib.get("theme")->loop);
  EXPECT_NEAR(lib.get("theme")->duration(), 8.0, 1e-6);
  // Compares pointers: the second request must return the clip already rendered, not an equal
  // copy.
  EXPECT_EQ(lib.get("coin"), lib.get("coin"));

  LogCapture log;
  EXPECT_TRUE(lib.get("no_such_sound")->silent());
  // The second request for the missing name must stay quiet, so a sound asked for again and again
  // gives one warning.
  lib.get("no_such_sound");
  EXPECT_EQ(log.warnings().size(), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "no_such_sound.json"));
}

TEST(SdlMixerBackend, FallsBackToSilenceWhenNoDeviceOpens) {
  // SDL reads this variable when audio is opened, so it is set just before create() and removed
  // right after, to keep it from affecting other tests. The 1 overwrites a value already in the
  // environment.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  auto backend = SdlMixerBackend::create();
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->name(), "null");
  EXPECT_EQ(log.warnings().size(), 1u);
  backend->play(1, *tone("t", 0.1f), 1.0f, false);  // harmless
}

TEST(SdlMixerBackend, StopHaltsTheVoiceAndItsOneShots) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  LogCapture log;
  auto backend = SdlMixerBackend::create();
  unsetenv("SDL_AUDIODRIVER");
  // The cast gives null when create() fell back to another backend. The test is then skipped,
  // since channels can be counted on the SDL one alone.
  auto* sdl = dynamic_cast<SdlMixerBackend*>(backend.get());
  if (!sdl) GTEST_SKIP() << "SDL has no dummy audio driver here";
  auto music = tone("music", 0.5f, true);
  // The clip is 20 s long so that a one-shot cannot end by itself during the checks and pass for a
  // stopped one.
  auto longShot = tone("long", 20.0f);
  sdl->play(1, *music, 0.5f, true);
  sdl->playOneShot(1, *longShot, 1.0f);
  sdl->playOneShot(2, *longShot, 1.0f);
  EXPECT_EQ(sdl->channelsPlaying(1), 2);
  sdl->play(1, *music, 0.5f, true);  // replaying reuses the voice's channel
  EXPECT_EQ(sdl->channelsPlaying(1), 2);
  // Source 1 holds two channels here, its looping voice and its one-shot, and the stop must free
  // both. Source 2 plays the same clip and keeps its channel, so stopping goes by source and not
  // by clip.
  sdl->stop(1);
  EXPECT_EQ(sdl->channelsPlaying(1), 0);
  EXPECT_EQ(sdl->channelsPlaying(2), 1);
  sdl->setMuted(true);
  sdl->setMasterVolume(0.5f);
}
