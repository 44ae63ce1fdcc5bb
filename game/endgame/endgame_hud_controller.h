#pragma once
// The land's screen controls: the stick, the map button and popup, the complete
// button, the complete panel with its two claim buttons, and a full-screen blocker
// of input shown while an island rises or the high-ground view plays.
#include <array>
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class ChestRewardPopup;
class CompletePanel;
class PlayerController;
class SkinCollectedPopup;

// The map of the islands: marker 0 (the first island) is never locked; lock markers
// 1..4 show while islands 2..5 are locked.
class MapPopup : public BasePopup {
 public:
  struct Links {
    std::array<engine::GameObject*, 5> markers{};  // island marker 0, then lock markers 1..4
    engine::Button* closeButton = nullptr;
  };
  void Connect(const Links& links);
  void OnPreShow() override;
  bool LockShown(int marker) const;

 private:
  std::array<engine::Ref<engine::GameObject>, 5> markers_{};
};

class EndgameHUDController : public engine::Component {
 public:
  struct Links {
    engine::GameObject* playerJoyStick = nullptr;
    CompletePanel* completePanel = nullptr;
    engine::GameObject* blockPanel = nullptr;
    MapPopup* mapPopup = nullptr;
    engine::Button* mapButton = nullptr;
    engine::Button* comepleteButton = nullptr;  // finishes the visit from the screen
    engine::Button* buttonx3Claim = nullptr;
    engine::Button* buttonClaim = nullptr;
    ChestRewardPopup* rewardpopup = nullptr;
    SkinCollectedPopup* skinCollectedPopup = nullptr;
    PlayerController* runner = nullptr;  // whose attach item picked up on the road is offered
  };
  void Connect(const Links& links);

  // Run by the chest popup when it is done: hides it and goes on to the complete panel.
  static std::function<void()> rewardNextAction;

  // Both claim buttons interactable; stick, map button, chest popup, collected-item
  // popup, complete panel, block panel and complete button hidden.
  void Init();
  void StartEndgame();
  void FinishEndgame();
  void EnableCompleteButton(bool enable);
  // After the finish: the chest popup when it can be shown, else what follows it: the
  // offer of an attach item picked up on the road this level and not owned yet (marked
  // collected as it is offered), then the complete panel.
  void SetActiveCompletePanel();
  void SetActiveBlockPanel(bool val);
  void ShowMapPopup();
  void SetClaimButtonsInteractable(bool on);

  CompletePanel* Panel() const { return completePanel_.get(); }
  engine::Button* ClaimButton() const { return buttonClaim_.get(); }
  engine::Button* X3ClaimButton() const { return buttonx3Claim_.get(); }
  engine::Button* CompleteButton() const { return comepleteButton_.get(); }
  engine::Button* MapButton() const { return mapButton_.get(); }
  engine::GameObject* Stick() const { return playerJoyStick_.get(); }
  engine::GameObject* BlockPanel() const { return blockPanel_.get(); }
  MapPopup* Map() const { return mapPopup_.get(); }
  ChestRewardPopup* Chests() const { return rewardpopup_.get(); }
  SkinCollectedPopup* Collected() const { return skinCollectedPopup_.get(); }

 private:
  static void SetShown(engine::GameObject* o, bool on);
  void AfterChests();
  void ShowCompletePanel();
  engine::Ref<engine::GameObject> playerJoyStick_;
  engine::Ref<CompletePanel> completePanel_;
  engine::Ref<engine::GameObject> blockPanel_;
  engine::Ref<MapPopup> mapPopup_;
  engine::Ref<engine::Button> mapButton_, comepleteButton_, buttonx3Claim_, buttonClaim_;
  engine::Ref<ChestRewardPopup> rewardpopup_;
  engine::Ref<SkinCollectedPopup> skinCollectedPopup_;
  engine::Ref<PlayerController> runner_;
};

}  // namespace petloom
