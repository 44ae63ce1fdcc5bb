/*
 * Builds an EffectDef from JSON by starting with the defaults and overwriting them field by field
 * through a Reader, which checks types, clamps numbers and sends problems to the log and the
 * optional message list. Parsing therefore ends with a usable definition instead of an error.
 * Capacity is derived last because it depends on count, rate, loop, duration and lifetime. The
 * text entry point parses the JSON and passes the document on to parseEffect.
 */
#include "engine/fx/effect_def.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/color_parse.h"
#include "engine/render/primitives.h"

namespace engine {

// Stretches t over the gaps between keys and blends the two neighbours. With keys 1, 1, 0 and t =
// 0.75 the position is 1.5, so i = 1, f = 0.5 and the result is 0.5.
float LifeCurve::at(float t) const {
  if (count <= 1) return keys[0];
  t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count - 1);
  // At t = 1 the cast alone would give the last key, and keys[i + 1] would lie past the curve; the
  // cap makes it the last gap with f = 1.
  const int i = std::min(static_cast<int>(t), count - 2);
  const float f = t - static_cast<float>(i);
  return keys[i] + (keys[i + 1] - keys[i]) * f;
}

EffectDef::EffectDef() {
  colors.fill(Color(1.0f));
  // Replaces the member's initial 12: the defaults give 12 + 0 + 1 = 13.
  capacity = computeCapacity();
}

int EffectDef::computeCapacity() const {
  const float longest = std::max(lifetime.x, lifetime.y);
  // Cycles overlap when particles outlive a looping cycle.
  const float cycles = loop && duration > 0.0f ? std::ceil(longest / duration) + 1.0f : 1.0f;
  // A one-shot effect stops emitting after duration and its particles die after longest, so the
  // shorter of the two bounds how many pile up. Rate 10, longest 0.5 and duration 1 give 5.5,
  // counted as 6 below.
  const float fromRate = rate * (loop ? longest + duration : std::min(duration, longest) + 0.05f);
  const float total = static_cast<float>(count) * cycles + std::ceil(fromRate) + 1.0f;
  // Clamped while still a float, since a tiny looping duration can make the total very large.
  return static_cast<int>(std::clamp(total, 1.0f, static_cast<float>(kMaxCapacity)));
}

namespace {

// Reads fields of one JSON object. A missing key leaves the output untouched and is not reported.
// It keeps references to the document, source text and message list, so all three must outlive it.
class Reader {
 public:
  Reader(const Json& doc, std::string_view source, std::vector<std::string>* messages)
      : doc_(doc), source_(source), messages_(messages) {}

  void report(std::string_view field, std::string_view what) {
    std::string line = fmt::format("{}: field '{}': {}", source_, field, what);
    Log::warn(line);
    if (messages_) messages_->push_back(std::move(line));
  }

  // A finite number within [lo, hi]; out-of-range values are clamped and reported.
  void number(const char* key, float& out, float lo, float hi) {
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    readNumber(*it, key, out, lo, hi);
  }
  void integer(const char* key, int& out, int lo, int hi) {
    // Goes through float to share the clamping and reports of number(), then rounds: 12.6 becomes
    // 13. The limits passed here are small enough for float to hold each whole number exactly.
    float v = static_cast<float>(out);
    number(key, v, static_cast<float>(lo), static_cast<float>(hi));
    out = static_cast<int>(std::lround(v));
  }
  void boolean(const char* key, bool& out) {
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    if (it->is_boolean())
      out = it->get<bool>();
    else
      report(key, "expected true or false");
  }
  // [min, max] or a single number for both.
  void range(const char* key, vec2& out, float lo, float hi) {
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    if (it->is_number()) {
      float v = out.x;
      if (readNumber(*it, key, v, lo, hi)) out = vec2(v);
      return;
    }
    if (!it->is_array() || it->size() != 2) {
      report(key, "expected [min, max]");
      return;
    }
    // Filled as a copy so that a bad second element doesn't leave the output half changed.
    vec2 v = out;
    if (!readNumber((*it)[0], key, v.x, lo, hi) || !readNumber((*it)[1], key, v.y, lo, hi)) return;
    // A reversed pair is accepted: [3, 1] reads as 1 to 3.
    if (v.y < v.x) std::swap(v.x, v.y);
    out = v;
  }
  void curve(const char* key, LifeCurve& out, float lo, float hi) {
    auto it = doc_.find(key);
    if (it == doc_.end()) return;
    if (it->is_number()) {
      float v = out.keys[0];
      // With a count of 1, at() returns the first key for any t.
      if (readNumber(*it, key, v, lo, hi)) out = LifeCurve{{v, v, v, v}, 1};
      return;
    }
    if (!it->is_array() || it->size() < 2 || it->size() > 4) {
      report(key, "expected 2 to 4 numbers over the particle's life");
      return;
    }
    LifeCurve c;
    c.count = static_cast<std::uint8_t>(it->size());
    for (std::size_t i = 0; i < it->size(); ++i)
      if (!readNumber((*it)[i], key, c.keys[i], lo, hi)) return;
    out = c;
  }
  std::optional<Color> color(const Json& v, const char* key) {
    if (v.is_string()) {
      if (auto c = parseColorText(v.get<std::string>())) return c;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      // Alpha starts at 1, so three-element arrays come out opaque.
      Color c(1.0f);
      bool ok = true;
      for (std::size_t i = 0; i < v.size(); ++i) ok = ok && readNumber(v[i], key, c[static_cast<int>(i)], 0.0f, 1.0f);
      if (ok) return c;
      // readNumber has already reported the bad channel; returning here avoids a second message.
      return std::nullopt;
    }
    report(key, "expected a colour (\"#rrggbb\", a name or [r,g,b(,a)])");
    return std::nullopt;
  }
  const Json* find(const char* key) const {
    auto it = doc_.find(key);
    return it == doc_.end() ? nullptr : &*it;
  }

 private:
  // Writes out only when it returns true. A clamped value counts as success.
  bool readNumber(const Json& v, const char* key, float& out, float lo, float hi) {
    if (!v.is_number()) {
      report(key, "expected a number");
      return false;
    }
    const double d = v.get<double>();
    // Must come before the range test: NaN compares false against both limits and would pass as in
    // range.
    if (!std::isfinite(d)) {
      report(key, "not a finite number");
      return false;
    }
    if (d < lo || d > hi) {
      report(key, fmt::format("{} is outside [{}, {}], clamped", d, lo, hi));
      out = static_cast<float>(std::clamp<double>(d, lo, hi));
      return true;
    }
    out = static_cast<float>(d);
    return true;
  }

  const Json& doc_;
  std::string_view source_;
  std::vector<std::string>* messages_;
};

}  // namespace

EffectDef parseEffect(const Json& doc, std::string_view source, std::string_view name,
                      std::vector<std::string>* messages) {
  EffectDef def;
  def.name = std::string(name);
  if (!doc.is_object()) {
    std::string line = fmt::format("{}: expected an object; using the default effect", source);
    Log::warn(line);
    if (messages) messages->push_back(std::move(line));
    return def;
  }
  Reader r(doc, source, messages);

  if (const Json* mesh = r.find("mesh")) {
    std::optional<Primitive> p;
    if (mesh->is_string()) p = primitiveFromName(mesh->get<std::string>());
    if (p)
      def.mesh = MeshId{static_cast<std::uint16_t>(*p)};
    else
      r.report("mesh", "expected a primitive name (box, sphere, ...); using box");
  }
  r.integer("count", def.count, 0, EffectDef::kMaxCapacity);
  r.number("rate", def.rate, 0.0f, 1000.0f);
  r.boolean("loop", def.loop);
  r.number("duration", def.duration, 0.0f, 60.0f);
  // Needs loop and duration to be read already. With a duration of 0, simulate would end the
  // effect after its first step instead of looping.
  if (def.loop && def.duration <= 0.0f) {
    r.report("duration", "a looping effect needs a duration above 0; using 1");
    def.duration = 1.0f;
  }
  r.range("lifetime", def.lifetime, 0.01f, 30.0f);
  r.range("speed", def.speed, -100.0f, 100.0f);
  r.number("gravity", def.gravity, -100.0f, 100.0f);
  r.number("drag", def.drag, 0.0f, 50.0f);
  r.curve("size", def.size, 0.0f, 100.0f);
  r.curve("alpha", def.alpha, 0.0f, 1.0f);
  r.number("sizeJitter", def.sizeJitter, 0.0f, 1.0f);
  r.range("spin", def.spin, -3600.0f, 3600.0f);
  r.boolean("emissive", def.emissive);
  r.boolean("unscaled", def.unscaledTime);

  if (const Json* colors = r.find("colors")) {
    if (colors->is_array() && !colors->empty()) {
      int n = 0;
      for (const Json& c : *colors) {
        if (n == EffectDef::kMaxColors) {
          r.report("colors", fmt::format("more than {} colours; the rest are ignored", EffectDef::kMaxColors));
          break;
        }
        // A bad entry is skipped without leaving a gap: if the second of three fails, the others
        // fill slots 0 and 1.
        if (auto col = r.color(c, "colors")) def.colors[n++] = *col;
      }
      // When no entry is valid, the single white default stays.
      if (n > 0) def.colorCount = n;
    } else if (colors->is_string()) {
      if (auto col = r.color(*colors, "colors")) def.colors[0] = *col, def.colorCount = 1;
    } else {
      r.report("colors", "expected a list of colours");
    }
  }

  if (const Json* space = r.find("space")) {
    if (space->is_string() && space->get<std::string>() == "local")
      def.localSpace = true;
    else if (!(space->is_string() && space->get<std::string>() == "world"))
      r.report("space", "expected \"world\" or \"local\"");
  }

  if (const Json* shape = r.find("shape")) {
    if (shape->is_object()) {
      Reader s(*shape, source, messages);
      if (const Json* type = s.find("type")) {
        static constexpr std::pair<std::string_view, EmitShape> kShapes[] = {
            {"point", EmitShape::Point}, {"sphere", EmitShape::Sphere}, {"cone", EmitShape::Cone},
            {"ring", EmitShape::Ring},   {"box", EmitShape::Box}};
        bool found = false;
        if (type->is_string())
          for (auto& [n, v] : kShapes)
            if (n == type->get<std::string>()) def.shape = v, found = true;
        if (!found) r.report("shape.type", "expected point, sphere, cone, ring or box; using cone");
      }
      s.number("radius", def.radius, 0.0f, 100.0f);
      s.number("angle", def.angle, 0.0f, 180.0f);
      if (const Json* size = s.find("size")) {
        if (size->is_array() && size->size() == 3 && (*size)[0].is_number() && (*size)[1].is_number() &&
            (*size)[2].is_number()) {
          // Clamped without a report, unlike number(): -2 becomes 0 and 250 becomes 100.
          for (int i = 0; i < 3; ++i) def.boxSize[i] = std::clamp((*size)[i].get<float>(), 0.0f, 100.0f);
          // NaN passes through clamp and then through the sum, so one test covers all three sides.
          if (!std::isfinite(def.boxSize.x + def.boxSize.y + def.boxSize.z)) def.boxSize = vec3(1.0f);
        } else {
          r.report("shape.size", "expected [x, y, z]");
        }
      }
    } else {
      r.report("shape", "expected an object such as {\"type\":\"cone\",\"angle\":30}");
    }
  }

  // The constructor's value was for the default fields. ParticleEffect sizes its pool from this
  // one.
  def.capacity = def.computeCapacity();
  // computeCapacity clamps its result, so a larger need shows up as exactly kMaxCapacity.
  if (def.capacity >= EffectDef::kMaxCapacity)
    r.report("count", fmt::format("more than {} particles alive at once; extra ones are dropped",
                                  EffectDef::kMaxCapacity));
  return def;
}

EffectDef parseEffectText(std::string_view text, std::string_view source, std::string_view name,
                          std::vector<std::string>* messages) {
  auto doc = parseJson(text, source);
  if (!doc) {
    if (messages) messages->push_back(fmt::format("{}: invalid JSON; using the default effect", source));
    EffectDef def;
    def.name = std::string(name);
    return def;
  }
  return parseEffect(*doc, source, name, messages);
}

}  // namespace engine
