#include "game/meta/ingame_hud.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/text.h"
#include "game/core/event_register.h"
#include "game/data/wallet.h"
#include "game/runner/fixed_touch_field.h"
#include "game/runner/player_input.h"

namespace petloom {

namespace {
// Writes a number into a label without a heap allocation for short values.
void setNumber(engine::Text& t, int value) {
  char buf[16];
  const auto r = fmt::format_to_n(buf, sizeof buf, "{}", value);
  t.setText(std::string_view(buf, r.size));
}
}  // namespace

void IngameHud::onEnable() {
  EventRegister::EventStartListening<HUDEvent>(this);
  EventRegister::EventStartListening<IngameEvent>(this);
  RefreshCounters();
}

void IngameHud::onDisable() {
  EventRegister::EventStopListening<HUDEvent>(this);
  EventRegister::EventStopListening<IngameEvent>(this);
}

void IngameHud::HideStartHint() {
  if (auto* hint = startHint.get()) hint->setActive(false);
}

void IngameHud::HideRunInput() {
  if (auto* field = touchField.get()) field->gameObject().setActive(false);
}

void IngameHud::ReInit() {
  if (auto* hint = startHint.get()) hint->setActive(true);
  if (auto* field = touchField.get()) field->gameObject().setActive(true);
  if (auto* input = playerInput.get()) input->Init();
  RefreshCounters();
}

void IngameHud::RefreshCounters() {
  const int money = Wallet::Coin();
  const int keys = Wallet::Keys();
  if (auto* t = moneyText.get(); t && money != shownMoney_) {
    const bool grew = shownMoney_ >= 0 && money > shownMoney_;
    setNumber(*t, money);
    if (grew) engine::tw::punchScale(t->gameObject(), engine::vec3(0.25f), 0.25f, 6, 0.5f);
  }
  if (auto* t = keyText.get(); t && keys != shownKeys_) {
    const bool grew = shownKeys_ >= 0 && keys > shownKeys_;
    setNumber(*t, keys);
    if (grew) engine::tw::punchScale(t->gameObject(), engine::vec3(0.25f), 0.25f, 6, 0.5f);
  }
  shownMoney_ = money;
  shownKeys_ = keys;
}

void IngameHud::OnEvent(HUDEvent) { RefreshCounters(); }

void IngameHud::OnEvent(IngameEvent event) {
  if (event.gameEventType == IngameEventType::StartGame) HideStartHint();
}

}  // namespace petloom
