#pragma once
// The key counter of the main HUD: a panel that slides in when a key is picked up,
// stays for showDuration and slides out, with one slot per key (lit while held).
//
//   UpdateKeyUI():       lit = stored keys clamped to 0..slots; slot i is lit iff i < lit.
//   Init():              UpdateKeyUI, the panel placed hidden at once and deactivated.
//   UpdateKeyAndShow():  UpdateKeyUI; a pending hide is cancelled; the panel slides in
//                        (out-cubic over appearAndHideDuration), waits showDuration of
//                        scaled time and slides out, then deactivates. A key that comes
//                        while the panel is shown restarts the full wait; one that comes
//                        while it slides out turns it round, so it never ends hidden
//                        with a key just shown.
// Status: Hidden -> Appearing -> Show -> Disappearing -> Hidden.
// This component sits on an object that stays active; `keyPanel` is the sliding node.
#include <functional>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/scheduler.h"
#include "game/meta/main_hud_settings.h"

namespace engine {
class GameObject;
class RectNode;
}  // namespace engine

namespace petloom {

class KeyPanel : public engine::Component {
 public:
  enum class KeyPanelStatus { Appearing = 0, Show = 1, Disappearing = 2, Hidden = 3 };

  struct Parts {
    engine::RectNode& keyPanel;                      // the sliding node
    std::vector<engine::GameObject*> keysHaveImage;  // the lit image of each slot, in order
  };

  KeyPanel(const Parts& parts, const MainHudSettings& settings);

  engine::vec2 hiddenPanelPos{0.0f};
  engine::vec2 showPanelPos{0.0f};
  float appearAndHideDuration = 0.35f;
  float showDuration = 2.0f;

  void Init();
  void UpdateKeyAndShow();

  KeyPanelStatus Status() const { return _currentPanelStatus; }
  int CurrentKey() const { return _currentKey; }
  int SlotCount() const { return static_cast<int>(keysHaveImage_.size()); }
  bool HidePending() const;

  void onDestroy() override;

 private:
  using Done = std::function<void()>;
  void UpdateKeyUI();
  void ShowSlowly(Done onComplete);
  void ShowInstaly(Done onComplete);
  void HideSlowly(Done onComplete);
  void HideInstantly(Done onComplete);
  void KillSlide();

  engine::Ref<engine::RectNode> keyPanel_;
  std::vector<engine::Ref<engine::GameObject>> keysHaveImage_;
  engine::CallHandle _showRoutine;
  KeyPanelStatus _currentPanelStatus = KeyPanelStatus::Hidden;
  int _currentKey = 0;
};

}  // namespace petloom
