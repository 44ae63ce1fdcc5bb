#pragma once
// The service that updates every enabled Animator once a frame in the animation phase
// (after tweens, before late updates), in scaled time, in creation order.
#include <vector>

namespace engine {

class Animator;
class Engine;

class Animators {
 public:
  explicit Animators(Engine& engine);
  ~Animators();
  Animators(const Animators&) = delete;
  Animators& operator=(const Animators&) = delete;

  static Animators* current();

  // Advances every enabled animator by dt seconds of scaled time.
  void step(float dt);

  // Called by Animator on enable / disable.
  static void add(Animator& a);
  static void remove(Animator& a);
  static std::size_t enabledCount();

  // Whether animators move their figures' parts (on by default). A headless run has no
  // renderer, so nothing sees the parts: the host turns this off and the parts stay at
  // rest, while states, transitions, events and fades go on exactly as before.
  void setPartsPosed(bool on) { partsPosed_ = on; }
  bool partsPosed() const { return partsPosed_; }

 private:
  Engine& engine_;
  bool partsPosed_ = true;
  int system_ = 0;
  Animators* previous_ = nullptr;
};

}  // namespace engine
