#pragma once
// A synthesized sound as authored in assets/sounds/<name>.json:
//   {"volume":0.8, "channels":1, "loop":false, "length":0,
//    "layers":[
//      {"type":"tone", "wave":"square", "freq":988, "freqEnd":1319, "start":0, "duration":0.08,
//       "volume":0.5, "env":{"attack":0.005,"decay":0.04,"sustain":0.6,"release":0.05}},
//      {"type":"noise", "duration":0.3, "lowpass":800, "lowpassEnd":3000},
//      {"type":"chord", "wave":"triangle", "notes":["C5","E5","G5"], "arpeggio":0.06, "duration":0.3},
//      {"type":"sequence", "wave":"square", "bpm":140, "gap":0.1, "repeat":2,
//       "notes":[["C5",0.5],["rest",0.5],["G5",1]]}]}
// Frequencies are Hz or note names ("A4" = 440, "C#5", "Eb3"). Waves: sine, square,
// triangle, saw. "sweep":"exp" bends tones exponentially (default linear). "pan" -1..1
// places a layer in a stereo clip. "vibrato":[rate Hz, depth semitones].
// "length" fixes the clip length (a loop's bars); 0 ends after the last layer.
// Absurd values are clamped, or the layer is silenced, with a message naming the
// file and field.
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"

namespace engine {

enum class Wave : std::uint8_t { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;  // level after the decay, 0..1
  float release = 0.03f;
};

// One sounding element: a tone or a noise burst.
struct SynthVoice {
  Wave wave = Wave::Sine;
  float start = 0.0f;
  float duration = 0.1f;  // held time; the release follows it
  float freq = 440.0f;
  float freqEnd = 440.0f;
  bool expSweep = false;
  float volume = 1.0f;
  float pan = 0.0f;
  float lowpass = 0.0f;  // Hz, 0 = unfiltered (noise and tones alike)
  float lowpassEnd = 0.0f;
  float vibratoRate = 0.0f;
  float vibratoDepth = 0.0f;  // semitones
  Envelope env;
  std::uint32_t seed = 1;  // noise
};

struct SoundRecipe {
  static constexpr float kMaxSeconds = 30.0f;
  static constexpr float kMaxFrequency = 20000.0f;
  static constexpr float kMinFrequency = 20.0f;

  std::string name;
  int channels = 1;
  float volume = 1.0f;
  bool loop = false;
  float length = 0.0f;
  std::vector<SynthVoice> voices;

  // Seconds of sound: length when set, else the end of the last release; at most 30.
  float totalSeconds() const;
};

// Frequency of a note name ("A4", "C#5", "Bb3"); nullopt when it is not one.
std::optional<float> noteFrequency(std::string_view note);

SoundRecipe parseRecipe(const Json& doc, std::string_view source, std::string_view name,
                        std::vector<std::string>* messages = nullptr);
// A malformed document gives an empty (silent) recipe, reported.
SoundRecipe parseRecipeText(std::string_view text, std::string_view source, std::string_view name,
                            std::vector<std::string>* messages = nullptr);

}  // namespace engine
