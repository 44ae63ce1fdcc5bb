#pragma once
// An animation controller as data: timed states with events, and transitions driven
// by named parameters. Read from JSON (assets/anim/<name>.json):
//   {"initial":"Idle",
//    "parameters":[{"name":"attackSpeed","type":"float","default":1}],      (optional)
//    "states":[{"name":"Idle","length":1.0,"loop":true,"pose":"idle","speed":1,
//               "speedParam":"","events":[{"time":0.5,"fn":"OnAttack","arg":0}],"next":""}],
//    "transitions":[{"from":"","to":"Attack","trigger":"attack","duration":0.1},
//                   {"from":"Run","to":"Idle","bool":"Run","value":false}]}
// "from":"" means any state. "next" is where a non-looping state goes when it ends.
// Names are resolved to indices once, at load.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/pose_layer.h"

namespace engine {

struct AnimEvent {
  float time = 0.0f;  // seconds into the state
  std::string fn;
  int arg = 0;
};

struct AnimState {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  float speed = 1.0f;
  std::string speedParam;  // a float parameter multiplying the speed ("" = none)
  PoseStyle pose = PoseStyle::None;
  std::vector<AnimEvent> events;  // sorted by time
  std::string next;               // exit-time target of a non-looping state ("" = stay)
  // Resolved at load.
  int nextIndex = -1;
  int speedParamIndex = -1;
};

enum class AnimParamType { Trigger, Bool, Float };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Trigger;
  float defaultValue = 0.0f;
};

struct AnimTransition {
  std::string from;  // "" = any state
  std::string to;
  std::string trigger;   // "" = no trigger condition
  std::string boolName;  // "" = no bool condition
  bool boolValue = true;
  float duration = 0.1f;  // pose fade, seconds
  // Resolved at load.
  int fromIndex = -1;
  int toIndex = -1;
  int triggerIndex = -1;
  int boolIndex = -1;
};

struct AnimControllerAsset {
  std::string name;    // cache key
  std::string source;  // where it came from, for messages
  std::string initial;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::vector<AnimParam> params;
  int initialIndex = 0;

  int findState(std::string_view stateName) const;  // -1 when absent
  int findParam(std::string_view paramName) const;  // -1 when absent
};

// Builds a controller from JSON text. Never fails: problems are logged naming the
// source and the field, and safe defaults are used (a controller always has at least
// one state; unknown state names resolve to the initial state).
AnimControllerAsset parseAnimController(std::string_view jsonText, std::string_view name, std::string_view source);

}  // namespace engine
