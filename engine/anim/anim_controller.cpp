/*
 * Turns the JSON text of an animation controller into an AnimControllerAsset in which states and
 * parameters refer to each other by index. Parameters are read first, then states, then
 * transitions, because later steps add a parameter that is used but not declared, and a declared
 * one must already be there with its type and default. References between states wait for a last
 * pass, when all the states are known. Bad input is logged and then skipped or replaced by a
 * default, so the caller still gets an asset with at least one state and a valid initial index.
 */
#include "engine/anim/anim_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/storage/json.h"

namespace engine {

// Compares names exactly and returns the first match, or -1, which the loader takes as "unknown".
// The result is a position in states, so removing or reordering states would break indices already
// stored.
int AnimControllerAsset::findState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Works as findState does, over params. Loading only appends to params, so an index handed out
// early stays right.
int AnimControllerAsset::findParam(std::string_view paramName) const {
  for (std::size_t i = 0; i < params.size(); ++i)
    if (params[i].name == paramName) return static_cast<int>(i);
  return -1;
}

namespace {

// Reads one field of an object, logging a wrong type and keeping the default.
struct FieldReader {
  // A view, not a copy: the text behind it must outlive the reader.
  std::string_view source;

  // A missing key and an explicit null both give the default without a message; only a value of
  // another type is logged. The other readers follow the same rule.
  std::string text(const Json& obj, const char* key, std::string_view where, std::string def = {}) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_string()) {
      Log::warnf("{}: {}.{}: expected a string; using \"{}\"", source, where, key, def);
      return def;
    }
    return it->get<std::string>();
  }
  float number(const Json& obj, const char* key, std::string_view where, float def) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_number()) {
      Log::warnf("{}: {}.{}: expected a number; using {}", source, where, key, def);
      return def;
    }
    const double v = it->get<double>();
    // A NaN would slip through the callers' range checks, since every ordered comparison with it
    // is false.
    if (!std::isfinite(v)) {
      Log::warnf("{}: {}.{}: not a finite number; using {}", source, where, key, def);
      return def;
    }
    return static_cast<float>(v);
  }
  bool flag(const Json& obj, const char* key, std::string_view where, bool def) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_boolean()) {
      Log::warnf("{}: {}.{}: expected true or false; using {}", source, where, key, def);
      return def;
    }
    return it->get<bool>();
  }
  int integer(const Json& obj, const char* key, std::string_view where, int def) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    // A number written with a decimal point, such as 2.0, is a float to the JSON library and is
    // refused here.
    if (!it->is_number_integer()) {
      Log::warnf("{}: {}.{}: expected an integer; using {}", source, where, key, def);
      return def;
    }
    return it->get<int>();
  }
  // The pointer leads into obj, so it is good only while the document lives. Null stands for
  // missing, null or wrong type alike, and callers then have nothing to read.
  const Json* array(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_array()) {
      Log::warnf("{}: {}: expected an array; ignored", source, key);
      return nullptr;
    }
    return &*it;
  }
};

// Appends the usable states in file order. A skipped entry takes no place: if the first of three
// is refused, the second gets index 0.
void readStates(const Json& root, const FieldReader& r, AnimControllerAsset& a) {
  const Json* states = r.array(root, "states");
  if (!states) return;
  for (std::size_t i = 0; i < states->size(); ++i) {
    const Json& s = (*states)[i];
    const std::string where = fmt::format("states[{}]", i);
    if (!s.is_object()) {
      Log::warnf("{}: {}: expected an object; skipped", r.source, where);
      continue;
    }
    AnimState st;
    st.name = r.text(s, "name", where);
    if (st.name.empty()) {
      Log::warnf("{}: {}.name: missing; state skipped", r.source, where);
      continue;
    }
    // The first state of a name wins. A second could never be reached by name, because findState
    // stops at the first match.
    if (a.findState(st.name) >= 0) {
      Log::warnf("{}: {}.name: duplicate state '{}'; skipped", r.source, where, st.name);
      continue;
    }
    st.loop = r.flag(s, "loop", where, false);
    st.length = r.number(s, "length", where, 1.0f);
    // Zero is allowed for a state that plays once but not for a loop, which would have no span to
    // repeat. This must come before the events, whose times are checked against the corrected
    // length.
    if (st.length < 0 || (st.loop && st.length <= 0)) {
      Log::warnf("{}: {}.length: {} is not usable for state '{}'; using 1", r.source, where, st.length, st.name);
      st.length = 1.0f;
    }
    st.speed = r.number(s, "speed", where, 1.0f);
    st.speedParam = r.text(s, "speedParam", where);
    // Kept as a name for now, since it may point to a state further down the list.
    st.next = r.text(s, "next", where);
    const std::string pose = r.text(s, "pose", where);
    // The style comes back through st.pose; a false result is only logged and the state is kept.
    if (!parsePoseStyle(pose, st.pose))
      Log::warnf("{}: {}.pose: unknown pose style '{}'; using none", r.source, where, pose);
    if (const Json* events = r.array(s, "events")) {
      for (std::size_t k = 0; k < events->size(); ++k) {
        const Json& e = (*events)[k];
        const std::string ew = fmt::format("{}.events[{}]", where, k);
        if (!e.is_object()) {
          Log::warnf("{}: {}: expected an object; skipped", r.source, ew);
          continue;
        }
        AnimEvent ev;
        ev.fn = r.text(e, "fn", ew);
        if (ev.fn.empty()) {
          Log::warnf("{}: {}.fn: missing; event skipped", r.source, ew);
          continue;
        }
        ev.time = r.number(e, "time", ew, 0.0f);
        // In a state of length 0.5, an event at 0.8 moves to 0.5 and one at -0.1 moves to 0, so no
        // event is lost for its time.
        if (ev.time < 0 || ev.time > st.length) {
          const float clamped = std::clamp(ev.time, 0.0f, st.length);
          Log::warnf("{}: {}.time: {} lies outside the state's length {}; using {}", r.source, ew, ev.time,
                     st.length, clamped);
          ev.time = clamped;
        }
        ev.arg = r.integer(e, "arg", ew, 0);
        st.events.push_back(std::move(ev));
      }
      // The sort is stable so that events at the same time keep their file order. Clamping can
      // create such ties: with length 1, events at 1.5 and 1.2 both land on 1.
      std::stable_sort(st.events.begin(), st.events.end(),
                       [](const AnimEvent& x, const AnimEvent& y) { return x.time < y.time; });
    }
    a.states.push_back(std::move(st));
  }
}

void readParams(const Json& root, const FieldReader& r, AnimControllerAsset& a) {
  const Json* params = r.array(root, "parameters");
  if (!params) return;
  for (std::size_t i = 0; i < params->size(); ++i) {
    const Json& p = (*params)[i];
    const std::string where = fmt::format("parameters[{}]", i);
    if (!p.is_object()) {
      Log::warnf("{}: {}: expected an object; skipped", r.source, where);
      continue;
    }
    AnimParam param;
    param.name = r.text(p, "name", where);
    // The first declaration of a name wins, so its type and default stand.
    if (param.name.empty() || a.findParam(param.name) >= 0) {
      Log::warnf("{}: {}.name: missing or duplicate; skipped", r.source, where);
      continue;
    }
    // All types share one float default: a bool is stored as 1 or 0, and a trigger's "default" is
    // not read. A missing type means float without a message.
    const std::string type = r.text(p, "type", where, "float");
    if (type == "trigger") {
      param.type = AnimParamType::Trigger;
    } else if (type == "bool") {
      param.type = AnimParamType::Bool;
      param.defaultValue = r.flag(p, "default", where, false) ? 1.0f : 0.0f;
    } else {
      if (type != "float") Log::warnf("{}: {}.type: unknown type '{}'; using float", r.source, where, type);
      param.type = AnimParamType::Float;
      param.defaultValue = r.number(p, "default", where, 0.0f);
    }
    a.params.push_back(std::move(param));
  }
}

// Returns the index of the named parameter, adding it with default 0 if it was not declared: with
// two parameters present, a new name gets index 2. On a type conflict the existing type stays and
// the index is still returned, so the conflict costs only a warning.
int paramFor(AnimControllerAsset& a, const std::string& name, AnimParamType type, std::string_view where,
             std::string_view source) {
  int i = a.findParam(name);
  if (i < 0) {
    a.params.push_back({name, type, 0.0f});
    return static_cast<int>(a.params.size()) - 1;
  }
  if (a.params[i].type != type)
    Log::warnf("{}: {}: parameter '{}' is used as another type elsewhere", source, where, name);
  return i;
}

void readTransitions(const Json& root, const FieldReader& r, AnimControllerAsset& a) {
  const Json* list = r.array(root, "transitions");
  if (!list) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& t = (*list)[i];
    const std::string where = fmt::format("transitions[{}]", i);
    if (!t.is_object()) {
      Log::warnf("{}: {}: expected an object; skipped", r.source, where);
      continue;
    }
    AnimTransition tr;
    tr.from = r.text(t, "from", where);
    tr.to = r.text(t, "to", where);
    tr.trigger = r.text(t, "trigger", where);
    tr.boolName = r.text(t, "bool", where);
    // Naming a bool alone means "when it is true"; only an explicit false asks for the opposite.
    tr.boolValue = r.flag(t, "value", where, true);
    tr.duration = std::max(0.0f, r.number(t, "duration", where, 0.1f));
    // Checked before paramFor, so a transition refused here leaves no parameter behind. Either
    // condition is enough, and with both given both indices are set.
    if (tr.trigger.empty() && tr.boolName.empty()) {
      Log::warnf("{}: {}: needs a trigger or a bool condition; skipped", r.source, where);
      continue;
    }
    if (!tr.trigger.empty()) tr.triggerIndex = paramFor(a, tr.trigger, AnimParamType::Trigger, where + ".trigger", r.source);
    if (!tr.boolName.empty()) tr.boolIndex = paramFor(a, tr.boolName, AnimParamType::Bool, where + ".bool", r.source);
    a.transitions.push_back(std::move(tr));
  }
}

// Resolves state names to indices; unknown targets fall back to the initial state.
void resolve(AnimControllerAsset& a, std::string_view source) {
  // Also the way out for text that could not be parsed. From here on states[0] exists, which the
  // fallbacks below rely on.
  if (a.states.empty()) {
    Log::warnf("{}: states: no usable state; using a looping state 'Default'", source);
    AnimState st;
    st.name = "Default";
    st.loop = true;
    a.states.push_back(std::move(st));
  }
  // An absent "initial" is an empty string, which matches nothing because states without a name
  // were refused.
  a.initialIndex = a.findState(a.initial);
  if (a.initialIndex < 0) {
    if (!a.initial.empty())
      Log::warnf("{}: initial: unknown state '{}'; using '{}'", source, a.initial, a.states[0].name);
    else
      Log::warnf("{}: initial: missing; using '{}'", source, a.states[0].name);
    a.initialIndex = 0;
    // The name is set along with the index, so the two agree and the warnings below print the
    // state really used.
    a.initial = a.states[0].name;
  }
  for (std::size_t i = 0; i < a.states.size(); ++i) {
    AnimState& st = a.states[i];
    // An empty next is no error: nextIndex keeps the value it was created with.
    if (!st.next.empty()) {
      st.nextIndex = a.findState(st.next);
      if (st.nextIndex < 0) {
        Log::warnf("{}: states[{}].next: unknown state '{}'; using the initial state '{}'", source, i, st.next,
                   a.initial);
        st.nextIndex = a.initialIndex;
      }
    }
    if (!st.speedParam.empty())
      st.speedParamIndex = paramFor(a, st.speedParam, AnimParamType::Float, fmt::format("states[{}].speedParam", i),
                                    source);
  }
  for (std::size_t i = 0; i < a.transitions.size(); ++i) {
    AnimTransition& tr = a.transitions[i];
    // A transition without a from is kept and skips the lookup. An unknown from gets the
    // transition dropped below, while an unknown or missing to is redirected to the initial state.
    // Parameters added for a dropped transition remain.
    if (!tr.from.empty()) {
      tr.fromIndex = a.findState(tr.from);
      if (tr.fromIndex < 0)
        Log::warnf("{}: transitions[{}].from: unknown state '{}'; the transition can never be taken", source, i,
                   tr.from);
    }
    tr.toIndex = a.findState(tr.to);
    if (tr.toIndex < 0) {
      Log::warnf("{}: transitions[{}].to: unknown state '{}'; using the initial state '{}'", source, i, tr.to,
                 a.initial);
      tr.toIndex = a.initialIndex;
    }
  }
  // A transition from an unknown state is kept only for its messages; drop it.
  a.transitions.erase(std::remove_if(a.transitions.begin(), a.transitions.end(),
                                     [](const AnimTransition& t) { return !t.from.empty() && t.fromIndex < 0; }),
                      a.transitions.end());
}

}  // namespace

AnimControllerAsset parseAnimController(std::string_view jsonText, std::string_view name, std::string_view source) {
  AnimControllerAsset a;
  a.name = std::string(name);
  a.source = std::string(source);
  FieldReader r{source};
  std::optional<Json> doc = parseJson(jsonText, source);
  if (doc && !doc->is_object()) {
    Log::warnf("{}: expected a JSON object at the top level", source);
    // From here a wrong top level is handled just like text that did not parse.
    doc.reset();
  }
  if (doc) {
    // An exception ends the reading but keeps the entries already appended; each is added only
    // once complete, so none is left half filled.
    try {
      a.initial = r.text(*doc, "initial", "controller");
      readParams(*doc, r, a);
      readStates(*doc, r, a);
      readTransitions(*doc, r, a);
    } catch (const std::exception& e) {
      Log::warnf("{}: could not be read: {}", source, e.what());
    }
  }
  // Outside the try and the check on doc, because every path needs the fallback state and the
  // indices.
  resolve(a, source);
  return a;
}

}  // namespace engine
