#pragma once
// Plays timed input from a text script (--script FILE), one command per line:
//
//   # comment (also after a command)
//   <time_s> press   <x> <y> [id]     pointer down at canvas units (1080 x 1920 reference,
//   <time_s> move    <x> <y> [id]     origin bottom-left), id defaults to -1 (mouse)
//   <time_s> release <x> <y> [id]
//   <time_s> click   <widget/path>    press + release of that widget through the event system
//   <time_s> key     escape|back|backspace|enter|space|tab|backtab (backtab: Shift+Tab)
//   <time_s> text    <words...>      types the rest of the line (spaces inside kept) into
//                                    the focused text field
//
// Times are real (unscaled) seconds since the player was created. Canvas units become
// screen pixels by the canvas scale (see engine/ui/canvas_scale.h). A malformed line
// is logged with the file name and line number and skipped. The player runs in
// Phase::Input before InputSystem, so its pointer events apply in the same frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Engine;

class ScriptPlayer {
 public:
  static constexpr int kPhaseOrder = -200;

  struct Command {
    enum class Kind { Press, Move, Release, Click, Key, Text } kind = Kind::Press;
    double time = 0;
    vec2 position{0.0f};  // canvas units
    int pointer = -1;
    std::string arg;  // widget path, key name or typed text
    int line = 0;
  };

  explicit ScriptPlayer(Engine& engine);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Reads a script file; false (logged) when it cannot be read. Bad lines are skipped.
  bool load(const std::string& path);
  // Parses script text; `name` is used in messages. Returns the number of commands kept.
  int loadText(std::string_view text, std::string_view name);

  const std::vector<Command>& commands() const { return commands_; }
  bool finished() const { return next_ >= commands_.size(); }
  std::size_t played() const { return next_; }

 private:
  void step();
  void play(const Command& c);
  Engine& engine_;
  std::vector<Command> commands_;
  std::string name_;
  std::size_t next_ = 0;
  double start_ = 0;
  int system_ = 0;
};

}  // namespace engine
