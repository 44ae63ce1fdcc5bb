/*
 * Shows one catalogue entry in a shop slot by switching child objects on and off, and turns a
 * press into a change of worn skin. OnInit settles the tab and id, and OnRefresh works the markers
 * out again from the configs and the stored choices. Those markers are then the slot's state: the
 * getters, and the press handler through Locked(), read them back, so a change of ownership counts
 * here only after a refresh. The highlight and unlock animations share one tween, and each stops
 * the other before starting.
 */
#include "game/meta/shop_selection.h"

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "game/core/gameplay_controller.h"
#include "game/core/shown.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/stored_choices.h"
#include "game/meta/shop_draw.h"
#include "game/meta/shop_screen.h"

namespace petloom {

void ShopSelection::Connect(Parts parts) {
  icon_.reset(parts.icon);
  locked_.reset(parts.locked);
  highlight_.reset(parts.highlight);
  selected_.reset(parts.selected);
  comingSoon_.reset(parts.comingSoon);
  picture_ = parts.picture;
  eggPicture_ = parts.eggPicture;
  // The hook comes off the old button before button_ moves on, so a second Connect does not leave
  // two callbacks on one press.
  if (engine::Button* old = button_.get(); old && clickHook_) old->onClick.remove(clickHook_);
  button_.reset(parts.button);
  clickHook_ = 0;
  if (parts.button) {
    engine::Ref<ShopSelection> self(this);
    clickHook_ = parts.button->onClick.add([self] {
      if (auto* s = self.get()) s->OnClick_Select();
    });
  }
}

void ShopSelection::onDestroy() {
  if (engine::Button* b = button_.get(); b && clickHook_) b->onClick.remove(clickHook_);
  clickHook_ = 0;
  StopAnimations();
}

const GameConfigsSO* ShopSelection::Config() const { return &GameConfigsSO::Instance(); }

void ShopSelection::OnInit(int id, bool isSkinTab) {
  IsSkinTab = isSkinTab;
  const GameConfigsSO& cfg = *Config();
  const ShopTab tab = isSkinTab ? ShopTab::Skins : ShopTab::Eggs;
  const int end = ShopFirstId(tab) + ShopCatalogueSize(cfg, tab);
  // An id outside the tab's range turns into -1: with a first id of 1 and 3 entries, end is 4, so
  // 3 is kept and 4 becomes a coming soon slot.
  ID = id >= ShopFirstId(tab) && id < end ? id : -1;
  OnRefresh();
}

void ShopSelection::OnRefresh() {
  setShown(highlight_, false);
  if (ID < 0) {
    setShown(comingSoon_, true);
    setShown(selected_, false);
    setShown(locked_, false);
    setShown(icon_, false);
    return;
  }
  setShown(comingSoon_, false);
  const GameConfigsSO& cfg = *Config();
  const ShopTab tab = IsSkinTab ? ShopTab::Skins : ShopTab::Eggs;
  const bool isLocked = !ShopEntryUnlocked(cfg, tab, ID);
  setShown(locked_, isLocked);
  setShown(selected_, IsSkinTab && !isLocked && ID == ValidCurrentSkin(cfg));
  if (IsSkinTab)
    picture_.PaintSkin(ID);
  else
    picture_.PaintEgg(cfg.Pet(ID), eggPicture_);
  setShown(icon_, !isLocked);
}

void ShopSelection::OnClick_Select() {
  if (!IsSkinTab || ID < 0 || Locked()) return;
  if (!selectable_) return;
  // Stored before either action runs, so a listener that reads the current skin gets the new one.
  PreferencesManager::SetCurrentSkin(ID);
  GameplayController::Invoke(GameplayController::SkinChangedAction);
  ShopScreen::RefreshAction.invoke();
}

// Scale and highlight stay as they are, and with highlightLeft_ at 0 update() no longer hides the
// highlight; OnHighLight and OnUnlock therefore set both again.
void ShopSelection::StopAnimations() {
  pulse_.kill();
  highlightLeft_ = 0.0f;
  engine::tw::killTarget(&gameObject());
}

void ShopSelection::OnHighLight() {
  StopAnimations();
  setShown(highlight_, true);
  highlightLeft_ = kPulseTime;
  engine::GameObject& o = gameObject();
  // The yoyo returns to the scale it started from, so a pulse cut short at 1.1 must go back to 1
  // first or the slot would stay enlarged.
  o.transform().setLocalScale(engine::vec3(1.0f));
  // Out to 1.15 and back: one tween there and back, nothing kept per frame.
  pulse_ = engine::tw::scale(o, kPulseScale, kPulseTime * 0.5f)
               .ease(engine::Ease::OutQuad)
               .loops(2, engine::Loop::Yoyo)
               .unscaled();
}

void ShopSelection::update() {
  if (highlightLeft_ <= 0.0f) return;
  highlightLeft_ -= engine::Time::unscaledDeltaTime();
  if (highlightLeft_ <= 0.0f) setShown(highlight_, false);
}

void ShopSelection::OnUnlock() {
  StopAnimations();
  ShopScreen::RefreshAction.invoke();
  OnRefresh();
  engine::GameObject& o = gameObject();
  o.transform().setLocalScale(engine::vec3(kUnlockScale));
  pulse_ = engine::tw::scale(o, 1.0f, kUnlockTime).ease(engine::Ease::OutQuad).unscaled();
}

bool ShopSelection::Locked() const { return shown(locked_); }
bool ShopSelection::Selected() const { return shown(selected_); }
bool ShopSelection::ComingSoon() const { return shown(comingSoon_); }
bool ShopSelection::Highlighted() const { return shown(highlight_); }
bool ShopSelection::IconShown() const { return shown(icon_); }

}  // namespace petloom
