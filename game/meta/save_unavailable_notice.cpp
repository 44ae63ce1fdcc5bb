/*
 * Decides when the save warning is visible and builds its strip. start makes the first check, and
 * from then on run events drive the panel: StartGame hides it, and RestartGame shows it if saving
 * has been refused since. Once told_ is true it stays true, so a notice already given does not
 * return.
 */
#include "game/meta/save_unavailable_notice.h"

#include "engine/scene/game_object.h"
#include "engine/storage/prefs.h"
#include "engine/storage/save_refusals.h"
#include "game/core/event_register.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/scenes/ui_build.h"

namespace petloom {

SaveUnavailableNotice::SaveUnavailableNotice(Parts parts) {
  panel_.reset(&parts.panel);
  parts.panel.setActive(false);
}

bool SaveUnavailableNotice::Showing() const {
  const engine::GameObject* panel = panel_.get();
  return panel && panel->activeInHierarchy();
}

namespace {
bool SavingRefused() { return engine::prefs().readOnly() || engine::saving::refused(); }
}  // namespace

void SaveUnavailableNotice::start() {
  started_ = true;
  told_ = SavingRefused();
  if (auto* panel = panel_.get()) panel->setActive(told_);
}

void SaveUnavailableNotice::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }
void SaveUnavailableNotice::onDisable() { EventRegister::EventStopListening<IngameEvent>(this); }

void SaveUnavailableNotice::OnEvent(IngameEvent event) {
  // The listener is registered in onEnable, which can come before start; until start has set
  // told_, an event must not show or hide the panel.
  if (!started_) return;
  if (event.gameEventType == IngameEventType::StartGame) {
    if (auto* panel = panel_.get()) panel->setActive(false);
  } else if (event.gameEventType == IngameEventType::RestartGame && !told_ && SavingRefused()) {
    // Saving stopped during the session (the disk filled up): the next main screen says so.
    told_ = true;
    if (auto* panel = panel_.get()) panel->setActive(true);
  }
}

SaveUnavailableNotice& BuildSaveUnavailableNotice(engine::World& w, engine::GameObject& hudRoot) {
  using engine::vec2;
  // The component sits on the holder and hides only the strip. On the strip itself, hiding would
  // disable it too, and onDisable would drop the listener that has to hear RestartGame.
  auto& holder = ui::fill(w, hudRoot, "SaveUnavailableNotice");
  auto& strip = ui::node(w, holder, "Strip", vec2(0.5f, 1.0f), vec2(0, -330), vec2(1000, 124));
  ui::image(strip, ui::hex(0x2a2350, 0.6f), 24);
  auto line = [&](const char* name, float y, float size, unsigned rgb, const char* caption) {
    // The heights come to 52 and 39, so both lines fit in the 124 high strip.
    auto& node = ui::node(w, strip, name, vec2(0.5f, 0.5f), vec2(0, y), vec2(980, size * 1.3f));
    auto& text = ui::text(node, "", size, ui::hex(rgb), 2, ui::hex(0x2a2350));
    auto& localized = node.addComponent<LocalizationText>(LocalizationData::Load(caption));
    localized.text = &text;
  };
  line("Title", 24, 40, 0xffffff, "save_unavailable");
  line("Detail", -28, 30, 0xd8d2f0, "save_unavailable_detail");
  return holder.addComponent<SaveUnavailableNotice>(SaveUnavailableNotice::Parts{strip});
}

}  // namespace petloom
