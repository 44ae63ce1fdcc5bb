/*
 * Keeps a slot's markers, icon and button in step with what the player owns and wears, and turns a
 * press into wearing an entry or asking for an advert. Init and OnRefresh read the config and the
 * saved choices, set the markers and then the button. A press on an owned item takes effect at
 * once; other accepted presses go through AskAdvert, whose reward stores the grant, runs the hooks
 * and then refreshes. Wire has to come first, since a refresh without a config does nothing.
 */
#include "game/meta/skin_selection.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/gameplay_controller.h"
#include "game/core/shown.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/stored_choices.h"
#include "game/endgame/reward_grants.h"
#include "game/endgame/rewarded_press.h"
#include "game/meta/game_icons.h"
#include "game/meta/skin_select_panel.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {


// Turns the stored sense round: PreferencesManager::IsSkinLocking is true for an item not yet
// owned, while SkinSelection::IsSkinLocking below is true for an entry the player can take.
bool IsOwnedItem(int id) { return !PreferencesManager::IsSkinLocking(id); }

}  // namespace

void SkinSelection::Wire(const SkinSelectionParts& parts) {
  icon.reset(&parts.icon);
  locked.reset(&parts.locked);
  selected.reset(&parts.selected);
  comingSoon.reset(&parts.comingSoon);
  ads.reset(&parts.ads);
  button_.reset(&parts.button);
  config_ = &parts.config;
  engine::Ref<SkinSelection> self(this);
  parts.button.onClick.add([self] {
    if (auto* s = self.get()) s->OnClickSelect();
  });
}

void SkinSelection::Init(int id, bool _isCharacter) {
  IsCharacter = _isCharacter;
  const int skins = config_ ? static_cast<int>(config_->skinDatas.size()) : 0;
  // Skin ids past the catalogue become -1: with 4 skins, ids 4 to 9 all show coming soon. An item
  // keeps its id and is range-checked at refresh.
  ID = IsCharacter && id >= skins ? -1 : id;
  OnRefresh();
}

void SkinSelection::OnRefresh() {
  if (!config_) return;
  if (IsCharacter)
    RefreshCharacter();
  else
    RefreshAttachItem();
  UpdateButton();
}

void SkinSelection::ShowComingSoon() {
  setShown(comingSoon, true);
  setShown(selected, false);
  setShown(locked, false);
  setShown(ads, false);
  if (engine::Image* i = icon.get()) i->gameObject().setActive(false);
  _canClick = false;
}

void SkinSelection::SetIconLocked(bool isLocked) {
  engine::Image* i = icon.get();
  if (!i) return;
  i->gameObject().setActive(true);
  GameIcons::Show(*i, IsCharacter ? IconKind::Skin : IconKind::AttachItem, ID);
  if (isLocked) i->color = engine::Color(0.0f, 0.0f, 0.0f, 0.5f);
}

void SkinSelection::RefreshCharacter() {
  const SkinSO* skin = ID >= 0 && ID < static_cast<int>(config_->skinDatas.size())
                           ? config_->skinDatas[static_cast<std::size_t>(ID)].get()
                           : nullptr;
  if (!skin) {
    ShowComingSoon();
    return;
  }
  setShown(comingSoon, false);
  const bool isLocked = !skin->skinData.IsUnlocked();
  const bool worn = ID == ValidCurrentSkin(*config_);
  setShown(locked, isLocked);
  setShown(ads, !worn);
  setShown(selected, worn);
  SetIconLocked(isLocked);
  _canClick = !isLocked && !worn;
}

void SkinSelection::RefreshAttachItem() {
  if (ID < 0 || ID >= static_cast<int>(config_->iconItems.size())) {
    ShowComingSoon();
    return;
  }
  setShown(comingSoon, false);
  const bool collected = PreferencesManager::IsSkinCollected(ID);
  const bool worn = ID == ValidCurrentAttachSkin(*config_);
  setShown(locked, !collected);
  setShown(ads, collected && !IsOwnedItem(ID));
  setShown(selected, worn);
  SetIconLocked(!collected);
  _canClick = collected && !worn;
}

// For a skin the answer is read from the markers, so it holds only after a refresh; for an item it
// comes from the saved state.
bool SkinSelection::IsSkinLocking() const {
  if (IsCharacter) return !shown(comingSoon) && ID >= 0 && !shown(locked);
  if (ID < 0 || !config_ || ID >= static_cast<int>(config_->iconItems.size())) return false;
  if (IsOwnedItem(ID)) return true;
  return PreferencesManager::IsSkinCollected(ID);
}

void SkinSelection::UpdateButton() {
  // An advert under way overrides the rest, so a refresh from elsewhere cannot re-enable the slot
  // early.
  if (engine::Button* b = button_.get()) b->interactable = !waiting_ && (IsCharacter ? _canClick : IsSkinLocking());
}

void SkinSelection::OnClickSelect() {
  if (waiting_ || !config_) return;
  if (IsCharacter) {
    if (!_canClick) return;
    AskAdvert(true);
    return;
  }
  if (ID < 0 || ID >= static_cast<int>(config_->iconItems.size())) return;
  if (IsOwnedItem(ID)) {
    PreferencesManager::SetCurrentAttachSkin(ID);
    GameplayController::Invoke(GameplayController::CheckItemAction);
    GameplayController::Invoke(SkinSelectPanel::RefreshAction);
    OnRefresh();
    return;
  }
  if (PreferencesManager::IsSkinCollected(ID)) AskAdvert(false);
}

void SkinSelection::AskAdvert(bool character) {
  waiting_ = true;
  UpdateButton();
  // Copied because Init may give the slot another entry while the advert is up, and the grant must
  // go to the entry that was pressed.
  const int id = ID;
  engine::Ref<SkinSelection> self(this);
  ShowRewardForPress(
      *this,
      [self, id, character] {
        if (character) {
          AnalyticsManager::PushEventSelectCharacterAds();
          GrantAfterReward(RewardGrant::CharacterSkin, id);
        } else {
          GrantAfterReward(RewardGrant::AttachItem, id);
        }
        // Cleared before the refreshes below, which would otherwise leave the button off.
        if (auto* s = self.get()) s->waiting_ = false;
        GameplayController::Invoke(character ? GameplayController::SkinChangedAction
                                             : GameplayController::CheckItemAction);
        GameplayController::Invoke(SkinSelectPanel::RefreshAction);
        // The panel listens to RefreshAction only while it is open, so the slot also refreshes
        // itself.
        if (auto* s = self.get()) s->OnRefresh();
      },
      [self] {
        if (auto* s = self.get()) {
          s->waiting_ = false;
          s->UpdateButton();
        }
      });
}

}  // namespace petloom
