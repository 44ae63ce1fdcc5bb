#include "game/scenes/no_internet_demo_scene.h"

#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/game_events.h"
#include "game/scenes/gameplay_scene.h"

namespace petloom {

namespace {

constexpr float kRaiseAfterSeconds = 1.0f;

class RaiseNoInternetOnce : public engine::Component {
 public:
  void start() override {
    BehaviourExtension::CallWithDelayRealTime(*this, kRaiseAfterSeconds, [] {
      AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::NoInternetConnect));
    });
  }
};

}  // namespace

void buildNoInternetDemoScene(engine::World& w, const engine::Scene& scene) {
  buildGameplayScene(w, scene);
  w.create("NoInternetDemo").addComponent<RaiseNoInternetOnce>();
}

}  // namespace petloom
