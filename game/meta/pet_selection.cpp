/*
 * Keeps one slot's markers, picture and tap state in step with the catalogue and the stored
 * follower. OnRefresh() recomputes them from ID, and OnClickSelect() obeys the _canClick it leaves
 * behind. A tap stores the choice, tells the gameplay side, then has the other slots refresh
 * through the panel's signal.
 */
#include "game/meta/pet_selection.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/core/gameplay_controller.h"
#include "game/core/shown.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/stored_choices.h"
#include "game/meta/game_icons.h"
#include "game/meta/pet_select_panel.h"

namespace petloom {

void PetSelection::Connect(Parts parts) {
  holder_.reset(parts.selectionHolder);
  icon_.reset(parts.icon);
  initial_.reset(parts.initial);
  locked_.reset(parts.locked);
  selected_.reset(parts.selected);
  comingSoon_.reset(parts.comingSoon);
  // The old button must lose its handler before the Ref is replaced, or it would still select this
  // slot when pressed.
  if (engine::Button* old = button_.get(); old && clickHook_) old->onClick.remove(clickHook_);
  button_.reset(parts.button);
  clickHook_ = 0;
  if (parts.button) {
    engine::Ref<PetSelection> self(this);
    clickHook_ = parts.button->onClick.add([self] {
      if (auto* s = self.get()) s->OnClickSelect();
    });
  }
}

void PetSelection::onDestroy() {
  if (engine::Button* b = button_.get(); b && clickHook_) b->onClick.remove(clickHook_);
  clickHook_ = 0;
}

void PetSelection::Init(int id) {
  ID = id;
  OnRefresh();
}

void PetSelection::OnRefresh() {
  const PetSO* pet = ID >= 0 ? GameConfigsSO::Instance().Pet(ID) : nullptr;
  engine::GameObject* iconObject = icon_ ? &icon_->gameObject() : nullptr;
  if (!pet || !pet->isPetFollow) {
    setShown(comingSoon_, true);
    setShown(locked_, false);
    setShown(selected_, false);
    if (iconObject) iconObject->setActive(false);
    _canClick = false;
    return;
  }
  setShown(comingSoon_, false);
  const bool isLocked = !pet->IsPetUnlock();
  const bool isCurrent = ID == ValidCurrentPetFollow();
  setShown(locked_, isLocked);
  setShown(selected_, !isLocked && isCurrent);
  if (engine::Image* icon = icon_.get()) {
    const int form = pet->FormIndexOfLevel(pet->CurrentLevelPet());
    // With a letter node the picture may fall back to it; without one only the atlas picture is
    // asked for.
    if (engine::Text* letter = initial_.get())
      ShowPetIcon(*icon, *letter, pet, form);
    else
      GameIcons::Show(*icon, IconKind::Pet, pet->petID, form);
    icon->gameObject().setActive(!isLocked);
  }
  _canClick = !isLocked && !isCurrent;
}

void PetSelection::OnClickSelect() {
  if (!_canClick) return;
  // Cleared before the calls below, so a tap raised from inside one of them returns at the test
  // above.
  _canClick = false;
  PreferencesManager::SetCurrentPetFollow(ID);
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, ID);
  PetSelectPanel::RefreshAction.invoke();
  // The panel joins the signal only when its slide-in has ended, so the slot refreshes itself and
  // does not depend on it.
  OnRefresh();
}

bool PetSelection::Locked() const { return shown(locked_); }
bool PetSelection::Selected() const { return shown(selected_); }
bool PetSelection::ComingSoon() const { return shown(comingSoon_); }
bool PetSelection::IconShown() const { return icon_ && icon_->gameObject().activeSelf(); }

}  // namespace petloom
