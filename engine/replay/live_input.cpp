/*
 * Gates outside input between the live run, the recorder and the replay player. Most calls build a
 * ReplayEvent and act only if take() lets it through, which also records it first; the screen and
 * window sizes take their own paths. The frame functions choose the same way: a current player
 * wins over a recorder.
 */
#include "engine/replay/live_input.h"

#include "engine/app/engine.h"
#include "engine/device/screen.h"
#include "engine/replay/replay_keys.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

using K = ReplayEvent::Kind;

// False while a replay plays; else records the event when recording.
bool take(const ReplayEvent& e, std::string_view text = {}) {
  // The player is asked first, so nothing live is recorded during a replay. The text travels
  // beside the event, which holds just an offset and a length.
  if (ReplayPlayer::current()) return false;
  if (ReplayRecorder* r = ReplayRecorder::current()) r->event(e, text);
  return true;
}

ReplayEvent pointer(K kind, int id, vec2 px) {
  ReplayEvent e;
  e.kind = kind;
  e.id = id;
  e.position = px;
  return e;
}

ReplayEvent plain(K kind, int id = 0, int value = 0) {
  ReplayEvent e;
  e.kind = kind;
  e.id = id;
  e.value = value;
  return e;
}

}  // namespace

namespace LiveInput {

void pointerDown(int id, vec2 px) {
  if (take(pointer(K::PointerDown, id, px))) Input::pointerDown(id, px);
}
void pointerMove(int id, vec2 px) {
  if (take(pointer(K::PointerMove, id, px))) Input::pointerMove(id, px);
}
void pointerUp(int id, vec2 px) {
  if (take(pointer(K::PointerUp, id, px))) Input::pointerUp(id, px);
}
void pressKey(Key k) {
  // The editing keys come as eraseText / submitText.
  const std::optional<int> id = replayKeyId(k);
  // Dropped even when nothing records, so live play cannot react to a key that a recording is
  // unable to hold.
  if (!id) return;
  if (take(plain(K::Key, *id))) Input::pressKey(k);
}
void setDirectionKey(Input::Direction d, bool held) {
  // The enum's number becomes the event id; the file reader numbers left, right, forward, back as
  // 0 to 3, so the two orders must agree.
  if (take(plain(K::Direction, static_cast<int>(d), held ? 1 : 0))) Input::setDirectionKey(d, held);
}
void typeText(std::string_view utf8) {
  // The replay reader refuses a text event without bytes, so an empty one must not reach the
  // recorder.
  if (utf8.empty()) return;
  if (take(plain(K::Text), utf8)) Input::typeText(utf8);
}
void eraseText() {
  if (take(plain(K::Erase))) Input::eraseText();
}
void submitText() {
  if (take(plain(K::Submit))) Input::submitText();
}
bool click(std::string_view path) {
  if (!take(plain(K::Click), path)) return false;
  UI* ui = UI::current();
  return ui && ui->click(path);
}
void focus(Engine& engine, bool gained) {
  if (take(plain(K::Focus, gained ? 1 : 0))) engine.setPaused(!gained);
}
bool screenSize(ivec2 picture) {
  // Not take(): the recorder notes the size itself as each frame begins.
  if (ReplayPlayer::current()) return false;
  Screen::setSize(picture.x, picture.y);
  return true;
}

std::optional<ivec2> windowSizeToKeep(std::optional<ivec2> live) {
  if (const ReplayPlayer* p = ReplayPlayer::current()) return p->keptWindowSize();
  // A missing live size is not recorded, and the replay then hands back none as well.
  if (ReplayRecorder* r = ReplayRecorder::current(); r && live) r->keptWindowSize(*live);
  return live;
}

}  // namespace LiveInput

float replayBeginFrame(float liveDt) {
  // The player's step replaces liveDt entirely; a recorder notes liveDt and the run uses it
  // unchanged.
  if (ReplayPlayer* p = ReplayPlayer::current()) return p->beginFrame();
  if (ReplayRecorder* r = ReplayRecorder::current()) r->beginFrame(liveDt);
  return liveDt;
}

void replayEndFrame() {
  if (ReplayRecorder* r = ReplayRecorder::current()) r->endFrame();
}

bool replayOver() {
  const ReplayPlayer* p = ReplayPlayer::current();
  // Without a player this is false, so a live run does not end through it.
  return p && p->finished();
}

}  // namespace engine
