#pragma once
// What a distance beyond the ends of a path means.
//   Stop     clamps to [0, length] (the default, and the rule the game uses)
//   Loop     wraps around to the start
//   Reverse  runs back and forth
namespace engine {

enum class EndOfPath { Stop, Loop, Reverse };

// Maps any distance onto [0, length] by the rule.
float applyEndOfPath(float distance, float length, EndOfPath rule);

}  // namespace engine
