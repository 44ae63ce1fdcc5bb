/*
 * Reads the frame's input and acts on it in a fixed order: focus ring, then back, then Enter or
 * Space. The number of the last handled frame is shared by every DesktopKeys, so the first one to
 * update takes the whole frame and the others return at once. Both connected parts are optional
 * and are looked up again on each update.
 */
#include "game/meta/desktop_keys.h"

#include <cstdint>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/meta/key_focus.h"
#include "game/meta/key_target.h"
#include "game/meta/quit_popup.h"

namespace petloom {

namespace {
std::uint64_t g_handledFrame = 0;  // frame numbers start at 1
}  // namespace

void DesktopKeys::Connect(Parts parts) {
  quit_.reset(parts.quit);
  focus_.reset(parts.focus);
}

void DesktopKeys::update() {
  using engine::Input;
  using engine::Key;
  if (engine::Time::frameCount() == g_handledFrame) return;
  g_handledFrame = engine::Time::frameCount();
  KeyFocus* focus = focus_.get();
  if (focus) {
    for (const engine::PointerEventRecord& e : Input::frameEvents())
      if (e.kind == engine::PointerEventRecord::Kind::Down) {
        focus->Hide();
        break;
      }
    if (!Input::textInputWanted() && (Input::keyDown(Key::Tab) || Input::keyDown(Key::BackTab)))
      focus->Move(Input::keyDown(Key::BackTab) ? -1 : 1);
  }
  if (Input::backPressed()) {
    if (KeyTarget* back = KeyTarget::Latest(KeyTarget::Role::Back)) {
      back->Press();  // does nothing while it cannot be reached
    } else if (QuitPopup* q = quit_.get(); q && !q->IsShown()) {
      q->Show();
    }
  }
  // When no ring takes the press, the key falls through to the top primary button; both keys down
  // together still make one press.
  if ((Input::keyDown(Key::Enter) || Input::keyDown(Key::Space)) && !Input::textInputWanted())
    if (!(focus && focus->Press())) KeyTarget::PressTop(KeyTarget::Role::Primary);
}

}  // namespace petloom
