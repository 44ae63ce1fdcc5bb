/*
 * Turns members of a parsed JSON object into typed C++ values. The readers share one lookup that
 * treats an absent key and a null one alike, then check the type and write the output only once
 * the value has passed. A mismatch goes to the caller's JsonReport, placed by a JSON pointer built
 * from `at` and the key. A false result can thus mean absent or bad, and only the report tells the
 * two apart. The list readers judge elements one by one and drop the bad ones.
 */
#include "game/data/json_fields.h"

#include <cmath>
#include <limits>

#include "engine/log/log.h"

namespace petloom {

using engine::Json;

// Quiet mode skips only the log; the message is stored either way, so ok() turns false. Logging
// comes before the move, which gives up the text of `line`.
void JsonReport::problem(std::string_view pointer, std::string_view what) {
  std::string line = source_;
  line += ' ';
  line += pointer.empty() ? std::string_view("/") : pointer;
  line += ": ";
  line += what;
  if (!quiet_) engine::Log::warn(line);
  messages_.push_back(std::move(line));
}

// Escapes as JSON pointers require: key "a/b" under "/x" gives "/x/a~1b". Going character by
// character keeps the '~' of an inserted "~1" from being escaped again.
std::string JsonChild(std::string_view pointer, std::string_view key) {
  std::string p(pointer);
  p += '/';
  for (char c : key) {
    if (c == '~') p += "~0";
    else if (c == '/') p += "~1";
    else p += c;
  }
  return p;
}

std::string JsonChild(std::string_view pointer, size_t index) {
  std::string p(pointer);
  p += '/';
  p += std::to_string(index);
  return p;
}

namespace {
// The result points into `obj`, so it holds only while `obj` lives unchanged.
const Json* field(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}
}  // namespace

// `out` is written only on success. Unsigned is tested first because the library's
// is_number_integer is also true for unsigned values, and one above the signed 64-bit range would
// turn negative if read as signed.
bool JsonToInt(const Json& v, int& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }
  // A float passes when it is whole: 3.0 gives 3, 3.5 fails. The range test must precede the cast,
  // since converting an out-of-range double to int is undefined.
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool ReadInt(const Json& obj, std::string_view key, int& out, JsonReport& r, std::string_view at) {
  const Json* v = field(obj, key);
  if (!v) return false;
  if (JsonToInt(*v, out)) return true;
  r.problem(JsonChild(at, key), v->is_number() ? "number out of the 32-bit integer range" : "expected an integer");
  return false;
}

bool ReadBool(const Json& obj, std::string_view key, bool& out, JsonReport& r, std::string_view at) {
  const Json* v = field(obj, key);
  if (!v) return false;
  if (v->is_boolean()) {
    out = v->get<bool>();
    return true;
  }
  r.problem(JsonChild(at, key), "expected true or false");
  return false;
}

bool ReadFloat(const Json& obj, std::string_view key, float& out, JsonReport& r, std::string_view at) {
  const Json* v = field(obj, key);
  if (!v) return false;
  if (v->is_number()) {
    const double d = v->get<double>();
    // The bound lies below the largest float (about 3.4e38), so narrowing cannot overflow to
    // infinity.
    if (std::isfinite(d) && std::fabs(d) < 1e30) {
      out = static_cast<float>(d);
      return true;
    }
  }
  r.problem(JsonChild(at, key), "expected a finite number");
  return false;
}

bool ReadString(const Json& obj, std::string_view key, std::string& out, JsonReport& r, std::string_view at) {
  const Json* v = field(obj, key);
  if (!v) return false;
  if (v->is_string()) {
    out = v->get<std::string>();
    return true;
  }
  r.problem(JsonChild(at, key), "expected text");
  return false;
}

namespace {
// Reads exactly N numbers into a V that can be indexed by int. They gather in a temporary, so a
// bad third number leaves `out` as it was instead of half overwritten.
template <size_t N, class V>
bool readFloats(const Json& obj, std::string_view key, V& out, JsonReport& r, std::string_view at) {
  const Json* v = field(obj, key);
  if (!v) return false;
  if (v->is_array() && v->size() == N) {
    V tmp{};
    for (size_t i = 0; i < N; ++i) {
      const Json& e = (*v)[i];
      if (!e.is_number() || !std::isfinite(e.get<double>())) {
        r.problem(JsonChild(at, key), "expected finite numbers");
        return false;
      }
      tmp[static_cast<int>(i)] = static_cast<float>(e.get<double>());
    }
    out = tmp;
    return true;
  }
  r.problem(JsonChild(at, key), N == 3 ? "expected [x, y, z]" : "expected [r, g, b, a]");
  return false;
}
}  // namespace

bool ReadVec3(const Json& obj, std::string_view key, engine::vec3& out, JsonReport& r, std::string_view at) {
  return readFloats<3>(obj, key, out, r, at);
}

bool ReadColor(const Json& obj, std::string_view key, engine::Color& out, JsonReport& r, std::string_view at) {
  return readFloats<4>(obj, key, out, r, at);
}

const Json* FindArray(const Json& obj, std::string_view key, JsonReport& r, std::string_view at) {
  const Json* v = field(obj, key);
  if (!v) return nullptr;
  if (v->is_array()) return v;
  r.problem(JsonChild(at, key), "expected an array");
  return nullptr;
}

bool ReadStringList(const Json& obj, std::string_view key, std::vector<std::string>& out, JsonReport& r,
                    std::string_view at) {
  const Json* a = FindArray(obj, key, r, at);
  if (!a) return false;
  // Cleared only once an array is found: a missing key keeps the caller's list, while [] empties
  // it.
  out.clear();
  // A bad element is reported and skipped, and later ones move up: ["a", 5, "b"] gives "a", "b"
  // with a problem at index 1, and the call still returns true.
  for (size_t i = 0; i < a->size(); ++i) {
    if ((*a)[i].is_string()) out.push_back((*a)[i].get<std::string>());
    else r.problem(JsonChild(JsonChild(at, key), i), "expected text");
  }
  return true;
}

// Works as ReadStringList does, with JsonToInt judging each element, so 4.0 is taken as 4. A null
// element is reported, unlike a null field.
bool ReadIntList(const Json& obj, std::string_view key, std::vector<int>& out, JsonReport& r,
                 std::string_view at) {
  const Json* a = FindArray(obj, key, r, at);
  if (!a) return false;
  out.clear();
  for (size_t i = 0; i < a->size(); ++i) {
    int v = 0;
    if (JsonToInt((*a)[i], v)) out.push_back(v);
    else r.problem(JsonChild(JsonChild(at, key), i), "expected an integer");
  }
  return true;
}

}  // namespace petloom
