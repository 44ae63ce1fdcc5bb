#pragma once
// A small notice on the main screen when progress cannot be saved: the preference
// store opened read-only (a full disk, a read-only folder, a damaged store that could
// not be replaced) or a save was refused (engine/storage/save_refusals.h). Shown when
// the screen starts, or on the first main screen after saving stopped mid-session,
// until the next run starts; once a session. The store's own log line names the
// file and the reason; the notice only tells the player, in their language.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace petloom {

class SaveUnavailableNotice : public engine::Component, public EventListener<IngameEvent> {
 public:
  struct Parts {
    engine::GameObject& panel;  // shown while the notice stands; hidden otherwise
  };
  explicit SaveUnavailableNotice(Parts parts);

  bool Showing() const;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void OnEvent(IngameEvent event) override;

 private:
  engine::Ref<engine::GameObject> panel_;
  bool started_ = false;
  bool told_ = false;  // the notice was shown this session
};

// The notice's two captioned lines, in a dim strip near the top of `hudRoot`.
SaveUnavailableNotice& BuildSaveUnavailableNotice(engine::World& w, engine::GameObject& hudRoot);

}  // namespace petloom
