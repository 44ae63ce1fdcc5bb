/*
 * Mixes the voices of a recipe into one float buffer, then scales, clamps and rounds the sum to
 * 16-bit samples in a single pass at the end. Each voice runs an oscillator or noise source
 * through an optional one-pole low-pass, then envelope, volume and pan. Voices share only the mix
 * buffer: phase, filter and noise state start afresh for each. totalSeconds fixes the buffer's
 * length; a voice running past it is cut off, or wraps to the start when the recipe loops.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/device/rng.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// One period of a sine, looked up with linear interpolation (far cheaper than std::sin
// per sample and well below what a 16-bit blip can tell apart).
constexpr int kSineSize = 2048;
const float* sineTable() {
  static const auto table = [] {
    // The one extra entry lets sineAt read i + 1 when i is the last index, 2047, without a wrap
    // test.
    std::vector<float> t(kSineSize + 1);
    for (int i = 0; i <= kSineSize; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
    return t;
  }();
  return table.data();
}

// phase counts cycles and must lie in [0, 1); renderVoice wraps it after each step. A phase of
// 0.25 gives x = 512, the table's quarter turn.
inline float sineAt(const float* table, float phase) {
  const float x = phase * kSineSize;
  const int i = static_cast<int>(x);
  const float f = x - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Attack up, decay to sustain, hold until `duration`, then release to 0.
float envelope(const Envelope& e, float duration, float t) {
  auto held = [&](float x) {
    if (x < e.attack) return e.attack > 0.0f ? x / e.attack : 1.0f;
    x -= e.attack;
    if (x < e.decay) return 1.0f - (1.0f - e.sustain) * (x / e.decay);
    return e.sustain;
  };
  if (t < duration) return held(t);
  if (e.release <= 0.0f) return 0.0f;
  const float r = 1.0f - (t - duration) / e.release;
  // The release falls from the level reached at `duration`, not from sustain: with an attack of
  // 0.1 and a duration of 0.05 it starts at 0.5, so a short note ends without a jump.
  return r > 0.0f ? held(duration) * r : 0.0f;
}

void renderVoice(const SynthVoice& v, int channels, bool loop, std::vector<float>& mix, std::size_t frames) {
  const float sr = static_cast<float>(AudioClip::kSampleRate);
  const std::size_t first = static_cast<std::size_t>(std::lround(v.start * sr));
  const std::size_t count = static_cast<std::size_t>(std::lround((v.duration + v.env.release) * sr));
  // The frames test also protects the modulo below from dividing by zero.
  if (count == 0 || v.volume <= 0.0f || frames == 0) return;
  if (!loop && first >= frames) return;

  // Equal-power pan that leaves a centred layer at full level.
  const float a = (v.pan + 1.0f) * 0.25f * 3.14159265f;
  // At pan 0 the angle is a quarter of pi, so both gains are 0.707 x 1.414 = 1. Hard left gives
  // 1.414 and 0.
  const float gainL = std::cos(a) * 1.41421356f, gainR = std::sin(a) * 1.41421356f;

  Rng noise(v.seed, 0x5eed);
  const float* sine = sineTable();
  const bool sweeps = v.freqEnd != v.freq;
  const bool filtered0 = v.lowpass > 0.0f || v.lowpassEnd > 0.0f;
  const bool filterSweeps = v.lowpassEnd != v.lowpass;
  // One-pole smoothing factor: 800 Hz at 44.1 kHz gives about 0.108, and 1 passes the input
  // through unchanged.
  float alpha = v.lowpass > 0.0f ? 1.0f - std::exp(-kTwoPi * v.lowpass / sr) : 1.0f;
  const float invSr = 1.0f / sr;
  float phase = 0.0f, filtered = 0.0f;
  const float ratio = v.freq > 0.0f ? v.freqEnd / v.freq : 1.0f;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t idx = first + k;
    if (idx >= frames) {
      if (!loop) break;
      idx %= frames;  // a loop's tail wraps onto its start so the seam is smooth
    }
    const float t = static_cast<float>(k) * invSr;
    // u stops at 1 when the held time ends, so pitch and cutoff stay at their end values through
    // the release.
    const float u = v.duration > 0.0f ? std::min(t / v.duration, 1.0f) : 1.0f;

    float x;
    if (v.wave == Wave::Noise) {
      x = noise.range(-1.0f, 1.0f);
    } else {
      float f = v.freq;
      // Halfway from 440 to 880 Hz the exponential sweep is at 622 Hz, the linear one at 660.
      if (sweeps) f = v.expSweep ? v.freq * std::pow(ratio, u) : v.freq + (v.freqEnd - v.freq) * u;
      if (v.vibratoDepth > 0.0f)
        f *= std::exp2(v.vibratoDepth / 12.0f * std::sin(kTwoPi * v.vibratoRate * t));
      switch (v.wave) {
        case Wave::Sine: x = sineAt(sine, phase); break;
        case Wave::Square: x = phase < 0.5f ? 0.7f : -0.7f; break;
        case Wave::Triangle: x = 1.0f - 4.0f * std::fabs(phase - 0.5f); break;
        case Wave::Saw: x = (2.0f * phase - 1.0f) * 0.8f; break;
        default: x = 0.0f;
      }
      // Phase is accumulated rather than computed from f * t, so a changing frequency bends the
      // wave without a break.
      phase += f / sr;
      phase -= std::floor(phase);
    }
    if (filtered0) {
      // The filter's cutoff moves with the sweep; its coefficient is refreshed every 64 samples.
      if (filterSweeps && (k & 63) == 0) {
        const float cutoff = v.lowpass + (v.lowpassEnd - v.lowpass) * u;
        alpha = cutoff > 0.0f ? 1.0f - std::exp(-kTwoPi * cutoff / sr) : 1.0f;
      }
      filtered += alpha * (x - filtered);
      x = filtered;
    }
    const float s = x * envelope(v.env, v.duration, t) * v.volume;
    if (channels == 1) {
      mix[idx] += s;
    } else {
      mix[idx * 2] += s * gainL;
      mix[idx * 2 + 1] += s * gainR;
    }
  }
}

}  // namespace

AudioClipPtr renderRecipe(const SoundRecipe& recipe) {
  const int channels = recipe.channels == 2 ? 2 : 1;
  const std::size_t frames =
      static_cast<std::size_t>(std::lround(recipe.totalSeconds() * static_cast<float>(AudioClip::kSampleRate)));
  std::vector<float> mix(frames * static_cast<std::size_t>(channels), 0.0f);
  for (const SynthVoice& v : recipe.voices) renderVoice(v, channels, recipe.loop, mix, frames);

  std::vector<std::int16_t> pcm(mix.size());
  // Clamping waits until here because overlapping voices may pass 1.0 in the float mix and still
  // fit once the recipe volume is applied.
  for (std::size_t i = 0; i < mix.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::nearbyint(std::clamp(mix[i] * recipe.volume, -1.0f, 1.0f) * 32767.0f));
  // A recipe that produces nothing audible is an empty clip, so nothing "plays".
  if (std::all_of(pcm.begin(), pcm.end(), [](std::int16_t s) { return s == 0; })) pcm.clear();
  return makeClip(recipe.name, channels, std::move(pcm), recipe.loop);
}

}  // namespace engine
