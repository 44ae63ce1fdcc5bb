// An input script of any content, read by the script player and played on a small
// interface (a canvas with one button) over a few frames, short and long. Kept
// commands are in time order with finite, non-negative times, and playing never
// runs past the end of the script.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/app/engine.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/input/script_player.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_service.h"
#include "tests/fuzz/fuzz_support.h"

using namespace engine;

namespace {
struct Stage {
  Engine engine;
  InputSystem input{engine};
  UI ui{engine};
  int clicks = 0;
  Stage() {
    auto& hud = engine.world().create("HUD");
    hud.addComponent<Canvas>();
    auto& start = engine.world().create("StartButton", &hud);
    start.addComponent<RectNode>(vec2(0.5f), vec2(0), vec2(300, 120));
    start.addComponent<Image>();
    start.addComponent<Button>([this] { ++clicks; });
  }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  Screen::setSize(540, 960);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Stage stage;
  ScriptPlayer player(stage.engine);
  const int kept = player.loadText(text, "fuzz.txt");
  const auto& commands = player.commands();
  if (kept < 0 || static_cast<std::size_t>(kept) != commands.size()) __builtin_trap();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const auto& c = commands[i];
    if (!std::isfinite(c.time) || c.time < 0 || c.line < 1 || c.pointer < -1) __builtin_trap();
    if (i > 0 && commands[i - 1].time > c.time) __builtin_trap();
  }
  for (float dt : {0.02f, 0.02f, 0.5f, 30.0f, 3600.0f}) {
    stage.engine.frame(dt);
    if (player.played() > commands.size()) __builtin_trap();
  }
  fuzz::keep(stage.clicks, player.finished());
  return 0;
}
