/*
 * Runs one offer of a collected item, which ends in a grant after an advert or in a plain close.
 * Show resets the two flags that guard the opening, and both endings meet in Finish, which sets
 * closed_ so that repeated calls do nothing. The advert's callbacks hold a Ref, so an answer that
 * arrives after the popup is destroyed is ignored.
 */
#include "game/meta/skin_collected_popup.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/rewarded_press.h"
#include "game/meta/reward_icons.h"
#include "game/services/analytics_manager.h"

namespace petloom {

void SkinCollectedPopup::Connect(const Links& l) {
  icon_.reset(l.icon);
  adsButton_.reset(l.adsButton);
  closeButton_.reset(l.closeButton);
  engine::Ref<SkinCollectedPopup> self(this);
  if (auto* b = adsButton_.get()) adsHook_ = b->onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_Ads();
  });
  if (auto* b = closeButton_.get()) closeHook_ = b->onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_Close();
  });
}

void SkinCollectedPopup::onDestroy() {
  if (auto* b = adsButton_.get(); b && adsHook_) b->onClick.remove(adsHook_);
  if (auto* b = closeButton_.get(); b && closeHook_) b->onClick.remove(closeHook_);
  BasePopup::onDestroy();
}

void SkinCollectedPopup::Show(int _id) {
  id = _id;
  closed_ = false;
  advertPlaying_ = false;
  if (AttachItemIcon* i = icon_.get()) i->Show(id);
  if (engine::Button* b = adsButton_.get()) b->interactable = true;
  BasePopup::Show();
}

void SkinCollectedPopup::OnClick_Ads() {
  engine::Button* b = adsButton_.get();
  // The flag is needed beside the button's own state: adsButton_ may be null, and then there is
  // nothing to disable.
  if (closed_ || advertPlaying_ || (b && !b->interactable)) return;
  advertPlaying_ = true;
  if (b) b->interactable = false;
  engine::Ref<SkinCollectedPopup> self(this);
  ShowRewardForPress(
      *this,
      [self] {
        if (auto* p = self.get()) p->Grant();
      },
      [self] {
        SkinCollectedPopup* p = self.get();
        if (!p) return;
        p->advertPlaying_ = false;
        if (engine::Button* button = p->adsButton_.get()) button->interactable = true;
      });
}

void SkinCollectedPopup::Grant() {
  advertPlaying_ = false;
  // A reward that arrives after a close, or with a negative id, unlocks nothing and reports
  // nothing.
  if (closed_ || id < 0) return;
  AnalyticsManager::PushEventReciveSkin();
  PreferencesManager::SetSkinUnlock(id, false);  // a durable write
  Finish();
}

void SkinCollectedPopup::OnClick_Close() {
  if (closed_) return;
  Finish();
}

void SkinCollectedPopup::Finish() {
  // Set before Close() and onClosed, so a press or grant coming from within them is turned away.
  // onClosed runs last, so a Show() called from it is not undone here.
  closed_ = true;
  Close();
  if (onClosed) onClosed();
}

}  // namespace petloom
