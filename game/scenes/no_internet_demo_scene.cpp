/*
 * Builds the ordinary gameplay scene, then adds one object whose component waits a second of real
 * time, runs the connectivity check and raises an event if the answer is "not reachable". The
 * probe object comes last, so the main scene is already built around it.
 */
#include "game/scenes/no_internet_demo_scene.h"

#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/time/scheduler.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/scenes/gameplay_scene.h"
#include "game/services/internet_utils.h"

namespace petloom {

namespace {

constexpr float kProbeAfterSeconds = 1.0f;

class RaiseNoInternetWhenOffline : public engine::Component {
 public:
  void start() override {
    BehaviourExtension::CallWithDelayRealTime(*this, kProbeAfterSeconds, [this] {
      if (auto* s = engine::Scheduler::current())
        s->start(gameObject(), InternetUtils::IECheckInternetConnection([](bool reachable) {
          // A reachable answer raises nothing. The callback captures nothing, so it does not
          // depend on the component still existing.
          if (!reachable) AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::NoInternetConnect));
        }));
    });
  }
};

}  // namespace

void buildNoInternetDemoScene(engine::World& w, const engine::Scene& scene) {
  buildGameplayScene(w, scene);
  w.create("NoInternetDemo").addComponent<RaiseNoInternetWhenOffline>();
}

}  // namespace petloom
