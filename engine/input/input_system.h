#pragma once
// Service that ages and applies the injected input at the very start of each frame
// (Phase::Input, before the interface dispatches pointer events).
namespace engine {

class Engine;

class InputSystem {
 public:
  static constexpr int kPhaseOrder = -100;  // script playback runs before, interface events after

  explicit InputSystem(Engine& engine);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  static InputSystem* current();

 private:
  Engine& engine_;
  int system_ = 0;
  InputSystem* previous_ = nullptr;
};

}  // namespace engine
