/*
 * Answers the quit question; staying only closes a popup that is shown.
 */
#include "game/meta/quit_popup.h"

#include "engine/app/application.h"

namespace petloom {

void QuitPopup::OnClick_Quit() { engine::Application::quit(); }

void QuitPopup::OnClick_Stay() {
  if (IsShown()) Close();
}

}  // namespace petloom
