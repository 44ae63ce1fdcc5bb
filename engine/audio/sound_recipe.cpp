/*
 * Turns a JSON sound description into a flat list of synth voices. parseRecipeText() parses the
 * text, parseRecipe() reads the document's own fields, and readLayer() turns each layer into zero
 * or more voices, starting from a base voice that readCommon() fills. Fields does the checking and
 * reporting for all of them. Its Bad result drops a layer or a note, while the rest of the sound
 * is still built.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log/log.h"

namespace engine {

// An explicit length wins; otherwise the sound lasts until the latest voice has released. A voice
// with start 0.5, duration 1 and release 0.2 ends at 1.7 s. Both cases are capped at kMaxSeconds.
float SoundRecipe::totalSeconds() const {
  float end = 0.0f;
  if (length > 0.0f) {
    end = length;
  } else {
    for (const SynthVoice& v : voices) end = std::max(end, v.start + v.duration + v.env.release);
  }
  return std::min(end, kMaxSeconds);
}

std::optional<float> noteFrequency(std::string_view note) {
  if (note.size() < 2) return std::nullopt;
  static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  // Clearing bit 0x20 makes an ASCII letter upper case; the range check below rejects everything
  // that is not a note letter and keeps the table index within 0..6.
  const char letter = static_cast<char>(note[0] & ~0x20);
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semi = kSemis[letter - 'A'];
  std::size_t i = 1;
  if (note[i] == '#') ++semi, ++i;
  else if (note[i] == 'b') --semi, ++i;
  // "C#" ends here without an octave; the check also guards the read that follows.
  if (i >= note.size()) return std::nullopt;
  bool negative = false;
  if (note[i] == '-') negative = true, ++i;
  // The digit has to be the last character, so "C10" and "C4x" are refused. The length test comes
  // first, which keeps "C-" from reading past the end.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return std::nullopt;
  const int octave = (note[i] - '0') * (negative ? -1 : 1);
  const int midi = (octave + 1) * 12 + semi;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

namespace {

// Reads fields of one JSON object, reporting problems as "<source>: field '<path>': ...".
class Fields {
 public:
  Fields(std::string_view source, std::vector<std::string>* messages) : source_(source), messages_(messages) {}

  void report(const std::string& field, std::string_view what) {
    std::string line = fmt::format("{}: field '{}': {}", source_, field, what);
    Log::warn(line);
    if (messages_) messages_->push_back(std::move(line));
  }

  // Result of reading a number: absent keeps the default, Bad means the layer goes silent.
  enum class Got { Absent, Ok, Bad };

  // Leaves out untouched for Absent and Bad, so the caller's default survives. A value outside the
  // range is clamped and still counts as Ok: a volume of 1.5 becomes 1 with a message.
  Got number(const Json& obj, const char* key, const std::string& path, float& out, float lo, float hi,
             bool negativeSilences = false) {
    auto it = obj.find(key);
    if (it == obj.end()) return Got::Absent;
    const std::string field = path + key;
    if (!it->is_number()) {
      report(field, "expected a number; silenced");
      return Got::Bad;
    }
    const double d = it->get<double>();
    // This has to precede the range test: NaN compares false with both limits and would pass as
    // valid.
    if (!std::isfinite(d)) {
      report(field, "not a finite number; silenced");
      return Got::Bad;
    }
    // Checked before clamping, which would otherwise turn a duration of -1 into 0 and accept it.
    if (negativeSilences && d < 0) {
      report(field, fmt::format("{} is negative; silenced", d));
      return Got::Bad;
    }
    if (d < lo || d > hi) {
      const double c = std::clamp<double>(d, lo, hi);
      report(field, fmt::format("{} is outside [{}, {}]; clamped to {}", d, lo, hi, c));
      out = static_cast<float>(c);
      return Got::Ok;
    }
    out = static_cast<float>(d);
    return Got::Ok;
  }

  // A frequency in Hz or a note name.
  Got frequency(const Json& obj, const char* key, const std::string& path, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return Got::Absent;
    return note(*it, path + key, out);
  }

  // Takes either form of pitch. Both are clamped to the recipe's frequency range, but only a
  // number given in Hz is reported when that changes it.
  Got note(const Json& v, const std::string& field, float& out) {
    if (v.is_string()) {
      if (auto f = noteFrequency(v.get<std::string>())) {
        out = std::clamp(*f, SoundRecipe::kMinFrequency, SoundRecipe::kMaxFrequency);
        return Got::Ok;
      }
      report(field, fmt::format("'{}' is not a note name; silenced", v.get<std::string>()));
      return Got::Bad;
    }
    if (v.is_number()) {
      const double d = v.get<double>();
      if (!std::isfinite(d) || d <= 0) {
        report(field, fmt::format("{} is not a usable frequency; silenced", d));
        return Got::Bad;
      }
      const double c = std::clamp<double>(d, SoundRecipe::kMinFrequency, SoundRecipe::kMaxFrequency);
      if (c != d) report(field, fmt::format("{} Hz is outside [{}, {}]; clamped to {}", d,
                                            SoundRecipe::kMinFrequency, SoundRecipe::kMaxFrequency, c));
      out = static_cast<float>(c);
      return Got::Ok;
    }
    report(field, "expected a note name or a frequency; silenced");
    return Got::Bad;
  }

 private:
  // A view of the caller's text, so it must stay valid as long as this object is used.
  std::string_view source_;
  // May be null; problems then go to the log only.
  std::vector<std::string>* messages_;
};

using Got = Fields::Got;

// Same as Fields::note without messages (repeats of an already reported sequence).
bool noteFrequencyQuiet(const Json& v, float& out) {
  if (v.is_string()) {
    auto f = noteFrequency(v.get<std::string>());
    if (f) out = std::clamp(*f, SoundRecipe::kMinFrequency, SoundRecipe::kMaxFrequency);
    return f.has_value();
  }
  // The same values fail here as in Fields::note(), so a repeat leaves out the same notes as the
  // first pass.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0) return false;
  out = std::clamp(v.get<float>(), SoundRecipe::kMinFrequency, SoundRecipe::kMaxFrequency);
  return true;
}

bool readWave(Fields& f, const Json& layer, const std::string& path, Wave& out) {
  auto it = layer.find("wave");
  if (it == layer.end()) return true;
  static constexpr std::pair<std::string_view, Wave> kWaves[] = {
      {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}};
  if (it->is_string())
    for (auto& [n, w] : kWaves)
      if (n == it->get<std::string>()) {
        out = w;
        return true;
      }
  // A bad wave does not silence the layer, unlike a bad number.
  f.report(path + "wave", "expected sine, square, triangle or saw; using sine");
  out = Wave::Sine;
  return true;
}

// Fields shared by every layer kind; false when the layer must be silent.
bool readCommon(Fields& f, const Json& layer, const std::string& path, SynthVoice& v) {
  const float maxT = SoundRecipe::kMaxSeconds;
  // The &= below does not short-circuit, so one pass reports all the bad numbers of a layer
  // instead of stopping at the first.
  bool ok = true;
  ok &= f.number(layer, "start", path, v.start, 0.0f, maxT, true) != Got::Bad;
  ok &= f.number(layer, "duration", path, v.duration, 0.0f, maxT, true) != Got::Bad;
  ok &= f.number(layer, "volume", path, v.volume, 0.0f, 1.0f) != Got::Bad;
  ok &= f.number(layer, "pan", path, v.pan, -1.0f, 1.0f) != Got::Bad;
  ok &= f.number(layer, "lowpass", path, v.lowpass, 0.0f, SoundRecipe::kMaxFrequency, true) != Got::Bad;
  // Set between the two reads so that a layer without lowpassEnd keeps a constant cutoff.
  v.lowpassEnd = v.lowpass;
  ok &= f.number(layer, "lowpassEnd", path, v.lowpassEnd, 0.0f, SoundRecipe::kMaxFrequency, true) != Got::Bad;
  readWave(f, layer, path, v.wave);
  if (auto s = layer.find("sweep"); s != layer.end()) {
    if (s->is_string() && (*s == "exp" || *s == "linear"))
      v.expSweep = *s == "exp";
    else
      f.report(path + "sweep", "expected \"linear\" or \"exp\"");
  }
  if (auto vib = layer.find("vibrato"); vib != layer.end()) {
    if (vib->is_array() && vib->size() == 2) {
      // The two array items are given names so that number() can check them and report them as
      // vibrato.rate and vibrato.depth.
      Json pair = Json::object();
      pair["rate"] = (*vib)[0];
      pair["depth"] = (*vib)[1];
      ok &= f.number(pair, "rate", path + "vibrato.", v.vibratoRate, 0.0f, 50.0f, true) != Got::Bad;
      ok &= f.number(pair, "depth", path + "vibrato.", v.vibratoDepth, 0.0f, 12.0f, true) != Got::Bad;
    } else {
      f.report(path + "vibrato", "expected [rate Hz, depth semitones]");
    }
  }
  if (auto env = layer.find("env"); env != layer.end()) {
    if (env->is_object()) {
      const std::string ep = path + "env.";
      ok &= f.number(*env, "attack", ep, v.env.attack, 0.0f, maxT, true) != Got::Bad;
      ok &= f.number(*env, "decay", ep, v.env.decay, 0.0f, maxT, true) != Got::Bad;
      ok &= f.number(*env, "sustain", ep, v.env.sustain, 0.0f, 1.0f) != Got::Bad;
      ok &= f.number(*env, "release", ep, v.env.release, 0.0f, maxT, true) != Got::Bad;
    } else {
      f.report(path + "env", "expected {attack, decay, sustain, release}");
    }
  }
  return ok;
}

void readLayer(Fields& f, const Json& layer, const std::string& path, std::size_t index, SoundRecipe& out) {
  if (!layer.is_object()) {
    // The path ends in a dot for joining field names; cutting it reports "layers[2]" rather than
    // "layers[2].".
    f.report(path.substr(0, path.size() - 1), "expected an object; skipped");
    return;
  }
  std::string type = "tone";
  if (auto t = layer.find("type"); t != layer.end()) {
    if (t->is_string()) type = t->get<std::string>();
  }
  SynthVoice base;
  // The seed depends only on the layer's position, so a recipe gets the same seeds each time it is
  // read: 17 for layer 0, 7936 for layer 1.
  base.seed = static_cast<std::uint32_t>(index * 7919 + 17);
  if (!readCommon(f, layer, path, base)) return;

  if (type == "tone") {
    if (f.frequency(layer, "freq", path, base.freq) == Got::Bad) return;
    // Has to follow the read of freq: without freqEnd the pitch then stays constant.
    base.freqEnd = base.freq;
    if (f.frequency(layer, "freqEnd", path, base.freqEnd) == Got::Bad) return;
    out.voices.push_back(base);
  } else if (type == "noise") {
    // Replaces any wave that readCommon() took from the layer.
    base.wave = Wave::Noise;
    out.voices.push_back(base);
  } else if (type == "chord") {
    auto notes = layer.find("notes");
    if (notes == layer.end() || !notes->is_array()) {
      f.report(path + "notes", "expected a list of notes; silenced");
      return;
    }
    float arp = 0.0f;
    if (f.number(layer, "arpeggio", path, arp, 0.0f, 5.0f, true) == Got::Bad) return;
    // Each note starts arp later and is shortened by the same amount, so the notes end together.
    // With duration 1 and arpeggio 0.1, the third note starts at 0.2 and lasts 0.8. A note whose
    // turn comes after the end gets duration 0, and a bad note still uses up its turn.
    for (std::size_t i = 0; i < notes->size(); ++i) {
      SynthVoice v = base;
      if (f.note((*notes)[i], fmt::format("{}notes[{}]", path, i), v.freq) == Got::Bad) continue;
      v.freqEnd = v.freq;
      v.start = base.start + arp * static_cast<float>(i);
      v.duration = std::max(0.0f, base.duration - arp * static_cast<float>(i));
      out.voices.push_back(v);
    }
  } else if (type == "sequence") {
    auto notes = layer.find("notes");
    if (notes == layer.end() || !notes->is_array()) {
      f.report(path + "notes", "expected a list of [note, beats]; silenced");
      return;
    }
    float bpm = 120.0f, gap = 0.1f, repeat = 1.0f;
    if (f.number(layer, "bpm", path, bpm, 20.0f, 400.0f, true) == Got::Bad) return;
    if (f.number(layer, "gap", path, gap, 0.0f, 0.95f) == Got::Bad) return;
    if (f.number(layer, "repeat", path, repeat, 1.0f, 64.0f) == Got::Bad) return;
    // The clamp to at least 20 bpm rules out a division by zero.
    const float beat = 60.0f / bpm;
    float cursor = base.start;
    // A fractional repeat is cut down, so 2.9 plays twice; the lower limit of 1 ensures one pass.
    for (int r = 0; r < static_cast<int>(repeat); ++r) {
      for (std::size_t i = 0; i < notes->size(); ++i) {
        const Json& n = (*notes)[i];
        const std::string field = fmt::format("{}notes[{}]", path, i);
        // The shape is checked before any value is read. A malformed entry does not move the
        // cursor, so the next note takes its place in time.
        if (!n.is_array() || n.size() != 2 || !n[1].is_number() || !std::isfinite(n[1].get<double>()) ||
            n[1].get<double>() <= 0) {
          if (r == 0) f.report(field, "expected [note, beats > 0]; skipped");
          continue;
        }
        const float beats = std::min(n[1].get<float>(), 64.0f);
        if (!(n[0].is_string() && n[0] == "rest")) {
          SynthVoice v = base;
          // Only the first pass reports a bad note; later passes use the quiet reader, so 64
          // repeats do not give 64 messages.
          if (r > 0 ? noteFrequencyQuiet(n[0], v.freq) : f.note(n[0], field, v.freq) == Got::Ok) {
            v.freqEnd = v.freq;
            v.start = cursor;
            // The gap shortens the sound but not the step. At 120 bpm a beat is 0.5 s, so with gap
            // 0.1 a one-beat note sounds for 0.45 s and the next starts at 0.5 s. The layer's own
            // duration is not used.
            v.duration = beats * beat * (1.0f - gap);
            out.voices.push_back(v);
          }
        }
        // Rests and unreadable notes with valid beats also advance the time, which keeps the later
        // notes in rhythm.
        cursor += beats * beat;
        // Leaves all the repeats at once, since anything later would start beyond the longest
        // allowed sound.
        if (cursor > SoundRecipe::kMaxSeconds) return;
      }
    }
  } else {
    f.report(path + "type", fmt::format("unknown layer type '{}' (tone, noise, chord, sequence); skipped", type));
  }
}

}  // namespace

SoundRecipe parseRecipe(const Json& doc, std::string_view source, std::string_view name,
                        std::vector<std::string>* messages) {
  SoundRecipe r;
  r.name = std::string(name);
  Fields f(source, messages);
  if (!doc.is_object()) {
    f.report("(document)", "expected an object; the sound is silent");
    return r;
  }
  f.number(doc, "volume", "", r.volume, 0.0f, 1.0f);
  if (auto ch = doc.find("channels"); ch != doc.end()) {
    if (ch->is_number_integer() && (*ch == 1 || *ch == 2))
      r.channels = ch->get<int>();
    else
      f.report("channels", "expected 1 or 2; using 1");
  }
  if (auto lp = doc.find("loop"); lp != doc.end()) {
    if (lp->is_boolean())
      r.loop = lp->get<bool>();
    else
      f.report("loop", "expected true or false");
  }
  // Zero makes totalSeconds() derive the length from the voices.
  if (f.number(doc, "length", "", r.length, 0.0f, SoundRecipe::kMaxSeconds, true) == Got::Bad) r.length = 0.0f;

  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array()) {
    f.report("layers", "expected a list of layers; the sound is silent");
    return r;
  }
  for (std::size_t i = 0; i < layers->size(); ++i)
    readLayer(f, (*layers)[i], fmt::format("layers[{}].", i), i, r);

  float end = 0.0f;
  // Same sum as in totalSeconds() but without the cap, because the message needs the full length.
  // An explicit length is not checked here, as it already decides where the sound ends.
  for (const SynthVoice& v : r.voices) end = std::max(end, v.start + v.duration + v.env.release);
  if (r.length <= 0.0f && end > SoundRecipe::kMaxSeconds)
    f.report("layers", fmt::format("the sound would last {:.1f} s; cut at {} s", end, SoundRecipe::kMaxSeconds));
  return r;
}

SoundRecipe parseRecipeText(std::string_view text, std::string_view source, std::string_view name,
                            std::vector<std::string>* messages) {
  auto doc = parseJson(text, source);
  // Text that does not parse still yields a recipe carrying the name, so callers can render the
  // result without a separate failure path.
  if (!doc) {
    if (messages) messages->push_back(fmt::format("{}: invalid JSON; the sound is silent", source));
    SoundRecipe r;
    r.name = std::string(name);
    return r;
  }
  return parseRecipe(*doc, source, name, messages);
}

}  // namespace engine
