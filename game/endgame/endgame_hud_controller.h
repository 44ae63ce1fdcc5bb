#pragma once
// The land's screen controls: the stick, the map button and popup, the complete
// button, the complete panel with its two claim buttons, and a full-screen blocker
// of input shown while an island rises or the high-ground view plays.
#include <array>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class CompletePanel;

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
  std::array<engine::Ref<engine::GameObject>, 5> _markers{};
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
  };
  void Connect(const Links& links);

  // Both claim buttons interactable; stick, map button, complete panel, block panel
  // and complete button hidden.
  void Init();
  void StartEndgame();
  void FinishEndgame();
  void EnableCompleteButton(bool enable);
  void SetActiveCompletePanel();
  void SetActiveBlockPanel(bool val);
  void ShowMapPopup();
  void SetClaimButtonsInteractable(bool on);

  CompletePanel* Panel() const { return _completePanel.get(); }
  engine::Button* ClaimButton() const { return _buttonClaim.get(); }
  engine::Button* X3ClaimButton() const { return _buttonx3Claim.get(); }
  engine::Button* CompleteButton() const { return _comepleteButton.get(); }
  engine::Button* MapButton() const { return _mapButton.get(); }
  engine::GameObject* Stick() const { return _playerJoyStick.get(); }
  engine::GameObject* BlockPanel() const { return _blockPanel.get(); }
  MapPopup* Map() const { return _mapPopup.get(); }

 private:
  static void SetShown(engine::GameObject* o, bool on);
  engine::Ref<engine::GameObject> _playerJoyStick;
  engine::Ref<CompletePanel> _completePanel;
  engine::Ref<engine::GameObject> _blockPanel;
  engine::Ref<MapPopup> _mapPopup;
  engine::Ref<engine::Button> _mapButton, _comepleteButton, _buttonx3Claim, _buttonClaim;
};

}  // namespace petloom
