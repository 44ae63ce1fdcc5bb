/*
 * Shows one arena hint at a time and stores completion once the third step ends.
 */
#include "game/arena/tut5_controller.h"

#include "engine/scene/game_object.h"
#include "game/data/preferences_manager.h"

namespace petloom {

void Tut5Controller::Init() {
  if (PreferencesManager::IsCompleteTut5()) {
    isTut = false;
    HideAll();
  } else {
    // Set before StartSequence1, because ShowOnly returns at once while isTut is false and hint 1
    // would not be shown.
    isTut = true;
    StartSequence1();
  }
}

void Tut5Controller::ShowOnly(int hint) {
  if (!isTut) return;
  shown_ = hint;
  engine::GameObject* hints[] = {rectTransform1, rectTransform2, rectTransform3};
  for (int i = 0; i < 3; ++i)
    if (hints[i]) hints[i]->setActive(i + 1 == hint);
}

void Tut5Controller::HideAll() {
  shown_ = 0;
  for (engine::GameObject* h : {rectTransform1, rectTransform2, rectTransform3})
    if (h) h->setActive(false);
}

void Tut5Controller::CompleteSequence3() {
  PreferencesManager::SetIsCompleteTut5(true);
  HideAll();
  isTut = false;
}

}  // namespace petloom
