/*
 * Resets the shared input state, runs Input::beginFrame() in the engine's input phase for as long
 * as the object lives, and keeps a current-instance pointer that returns to the previous instance
 * when the current one is destroyed.
 */
#include "engine/input/input_system.h"

#include "engine/app/engine.h"
#include "engine/input/input.h"

namespace engine {

namespace {
InputSystem*& currentInput() {
  static InputSystem* s = nullptr;
  return s;
}
}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  Input::reset();
  previous_ = currentInput();
  currentInput() = this;
  system_ = engine_.addSystem(Phase::Input, [] { Input::beginFrame(); }, kPhaseOrder);
}

InputSystem::~InputSystem() {
  engine_.removeSystem(system_);
  if (currentInput() == this) currentInput() = previous_;
}

InputSystem* InputSystem::current() { return currentInput(); }

}  // namespace engine
