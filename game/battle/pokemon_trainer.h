#pragma once
// A trainer figure of the battle: throws each monster of its side in with a ball and
// cheers or slumps at the end. The figure is a copy of the trainer's template placed
// under this object (the built-in figure until a trainer is spawned).
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace petloom {

class PokemonEffectPool;
class PokemonTrainerColor;
struct TrainerSO;

// The trainer figure template every trainer falls back to.
inline constexpr const char* kTrainerTemplate = "tpl.trainer";

class PokemonTrainer : public engine::Component {
 public:
  struct Parts {
    PokemonEffectPool& effectPool;
  };
  void Init(const Parts& parts);

  void awake() override;
  // Replaces the figure with a copy of the trainer's template at local position 0.
  void SpawnTrainer(const TrainerSO& trainer);
  // Trigger "throw"; the figure's "OnThrow" animation event lets a ball fly from the
  // right hand to the side's stand point. Without an animator the ball flies at once;
  // a figure whose throw never sends the event lets it go after kThrowFallback
  // seconds (with a warning), so a battle never waits for ever.
  void Throw(bool isPlayer, int id, int level);
  static constexpr float kThrowFallback = 1.5f;
  bool ThrowPending() const { return throwPending_; }
  // Cross-fades to "Victory" on a win, "Defeat" on a loss.
  void SetEndgame(bool isWin);
  // Back to the figure's first animation state.
  void OnRebind();
  void onDestroy() override;

  PokemonTrainerColor* Color() const;
  engine::Animator* Animator() const { return animator_.get(); }
  engine::GameObject* Figure() const { return figure_.get(); }

 private:
  void Adopt(engine::GameObject& figure);
  void ReleaseBall();
  std::optional<Parts> parts_;
  engine::Ref<engine::GameObject> figure_;
  engine::Ref<engine::Animator> animator_;
  engine::CallHandle throwCall_;
  int eventHandler_ = 0;
  bool throwPending_ = false;
  struct PendingThrow {
    bool isPlayer = false;
    int id = 0;
    int level = 0;
  } pending_;
};

}  // namespace petloom
