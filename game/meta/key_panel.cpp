/*
 * Runs the key counter's appearance as a chain of callbacks: the end of the slide in schedules the
 * wait, the end of the wait starts the slide out, and the end of that deactivates the panel.
 * _currentPanelStatus tells which stage is on, and _showRoutine holds the pending wait. Whoever
 * interrupts the chain has to think of both the wait and the slide, as either can carry it on.
 */
#include "game/meta/key_panel.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/behaviour_extension.h"
#include "game/data/preferences_manager.h"

namespace petloom {

KeyPanel::KeyPanel(const Parts& parts, const MainHudSettings& s)
    : appearAndHideDuration(s.appearAndHideDuration), showDuration(s.showDuration), keyPanel_(&parts.keyPanel) {
  keysHaveImage_.reserve(parts.keysHaveImage.size());
  for (engine::GameObject* slot : parts.keysHaveImage) keysHaveImage_.emplace_back(slot);
}

bool KeyPanel::HidePending() const { return BehaviourExtension::IsPending(_showRoutine); }

void KeyPanel::UpdateKeyUI() {
  // With 3 slots, a stored count of 5 lights all 3 and a negative one lights none.
  _currentKey = std::clamp(PreferencesManager::PlayerKey(), 0, SlotCount());
  for (int i = 0; i < SlotCount(); ++i)
    if (engine::GameObject* slot = keysHaveImage_[static_cast<std::size_t>(i)].get()) slot->setActive(i < _currentKey);
}

void KeyPanel::Init() {
  UpdateKeyUI();
  BehaviourExtension::Cancel(_showRoutine);
  // The slide has to stop before the panel is placed, or it would move it away from the hidden
  // position again.
  KillSlide();
  HideInstantly(nullptr);
  if (engine::RectNode* panel = keyPanel_.get()) panel->gameObject().setActive(false);
}

void KeyPanel::UpdateKeyAndShow() {
  UpdateKeyUI();
  BehaviourExtension::Cancel(_showRoutine);
  // Sliding out (or resting hidden): stop that slide so it cannot finish and hide the
  // panel under the new appearance.
  if (_currentPanelStatus == KeyPanelStatus::Hidden || _currentPanelStatus == KeyPanelStatus::Disappearing) {
    KillSlide();
    _currentPanelStatus = KeyPanelStatus::Hidden;
  }
  engine::RectNode* panel = keyPanel_.get();
  if (!panel) return;
  panel->gameObject().setActive(true);
  // From Show this slides to the position the panel already has, so the new wait starts one slide
  // later: with 0.35 and 2.0 seconds, the panel starts to leave after 2.35.
  ShowSlowly([this] {
    _showRoutine = BehaviourExtension::CallWithDelayTime(*this, showDuration, [this] {
      HideSlowly([this] {
        if (engine::RectNode* p = keyPanel_.get()) p->gameObject().setActive(false);
      });
    });
  });
}

void KeyPanel::ShowSlowly(Done onComplete) {
  // The slide already running keeps its own callback and the new one is dropped, so a second key
  // during the slide in still leads to a single wait.
  if (_currentPanelStatus == KeyPanelStatus::Appearing) return;
  engine::RectNode* panel = keyPanel_.get();
  if (!panel) return;
  _currentPanelStatus = KeyPanelStatus::Appearing;
  engine::tw::anchorPos(*panel, showPanelPos, appearAndHideDuration)
      .ease(engine::Ease::OutCubic)
      .onComplete([this, done = std::move(onComplete)] {
        _currentPanelStatus = KeyPanelStatus::Show;
        if (done) done();
      });
}

void KeyPanel::HideSlowly(Done onComplete) {
  if (_currentPanelStatus == KeyPanelStatus::Disappearing) return;
  engine::RectNode* panel = keyPanel_.get();
  if (!panel) return;
  _currentPanelStatus = KeyPanelStatus::Disappearing;
  engine::tw::anchorPos(*panel, hiddenPanelPos, appearAndHideDuration)
      .ease(engine::Ease::OutCubic)
      .onComplete([this, done = std::move(onComplete)] {
        // Set before the callback runs, so that done already sees the final status.
        _currentPanelStatus = KeyPanelStatus::Hidden;
        if (done) done();
      });
}

void KeyPanel::ShowInstaly(Done onComplete) {
  if (engine::RectNode* panel = keyPanel_.get()) panel->anchoredPosition = showPanelPos;
  _currentPanelStatus = KeyPanelStatus::Show;
  if (onComplete) onComplete();
}

void KeyPanel::HideInstantly(Done onComplete) {
  if (engine::RectNode* panel = keyPanel_.get()) panel->anchoredPosition = hiddenPanelPos;
  _currentPanelStatus = KeyPanelStatus::Hidden;
  if (onComplete) onComplete();
}

void KeyPanel::KillSlide() {
  if (engine::RectNode* panel = keyPanel_.get()) engine::tw::killTarget(panel);
}

// The delayed call and the slide's callback both capture this, so neither may outlive the
// component.
void KeyPanel::onDestroy() {
  BehaviourExtension::Cancel(_showRoutine);
  KillSlide();
}

}  // namespace petloom
