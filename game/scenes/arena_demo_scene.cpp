#include "game/scenes/arena_demo_scene.h"

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/arena/arena_scene_setup.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/scenes/arena_scene.h"

namespace petloom {

namespace {

// Starts a fight and decides it a moment after the arena's start step.
class DemoFightResult : public engine::Component {
 public:
  explicit DemoFightResult(AutoArenaEventType result) : result_(result) {}
  void start() override {
    const AutoArenaEventType result = result_;
    BehaviourExtension::CallWithDelayTime(*this, 0.3f, [result] {
      AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Start));
      AdvancedObserver::TriggerEvent(AutoArenaEvent(result));
    });
  }

 private:
  AutoArenaEventType result_;
};

void build(engine::World& w, const AutoArenaEventType* result) {
  // The plain demo shows the shipped board with its bot arranging and fighting; the
  // result demos show their panel over an empty field.
  ArenaSceneOptions options;
  if (!result) {
    options.autoplay = true;
    options.buildBoard = BuildShippedArenaBoard;
  }
  ArenaScene scene = BuildArenaScene(w, options);
  if (result) scene.root->addComponent<DemoFightResult>(*result);
}

}  // namespace

void buildArenaDemoScene(engine::World& w, const engine::Scene&) { build(w, nullptr); }
void buildArenaWinDemoScene(engine::World& w, const engine::Scene&) {
  const AutoArenaEventType r = AutoArenaEventType::Win;
  build(w, &r);
}
void buildArenaLoseDemoScene(engine::World& w, const engine::Scene&) {
  const AutoArenaEventType r = AutoArenaEventType::Lose;
  build(w, &r);
}

}  // namespace petloom
