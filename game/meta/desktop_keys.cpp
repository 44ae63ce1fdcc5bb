#include "game/meta/desktop_keys.h"

#include "engine/input/input.h"
#include "game/meta/key_target.h"
#include "game/meta/quit_popup.h"

namespace petloom {

void DesktopKeys::Connect(Parts parts) { quit_.reset(&parts.quit); }

void DesktopKeys::update() {
  using engine::Input;
  using engine::Key;
  if (Input::backPressed()) {
    if (KeyTarget* back = KeyTarget::Latest(KeyTarget::Role::Back)) {
      back->Press();  // does nothing while it cannot be reached
    } else if (QuitPopup* q = quit_.get(); q && !q->IsShown()) {
      q->Show();
    }
  }
  if ((Input::keyDown(Key::Enter) || Input::keyDown(Key::Space)) && !Input::textInputWanted())
    KeyTarget::PressTop(KeyTarget::Role::Primary);
}

}  // namespace petloom
