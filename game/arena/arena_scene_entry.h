#pragma once
// Takes the player from the main scene into "Arena-Scene" and back. Open() loads the
// arena on top of the main scene; once it is up the gameplay root is hidden. Close()
// unloads it; once it is gone the gameplay root shows again and the money counter
// catches up with what the arena paid (as after a battle). One arena at a time: an
// Open while one is loading, up or unloading, or while a battle scene is up, and a
// Close with none up are refused with a warning (false).
// Lives outside the gameplay root, so it keeps running while that is hidden.
#include <functional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/time/scheduler.h"

namespace petloom {

inline constexpr std::string_view kArenaSceneName = "Arena-Scene";

class ArenaSceneEntry : public engine::Component {
 public:
  enum class State { None, Loading, Loaded, Unloading };

  bool Open();
  bool Close();
  State CurrentState() const { return state_; }

  // The entry of the running main scene, or none.
  static ArenaSceneEntry* Current();

  // Runs once after each Close has finished (the bot's way back).
  std::function<void()> onClosed;

  void onEnable() override;
  void onDestroy() override;

 private:
  void setGameplayVisible(bool visible);
  State state_ = State::None;
  engine::CallHandle wait_;
};

}  // namespace petloom
