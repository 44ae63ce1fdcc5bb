/*
 * Makes the bot switch the following pet before a run by working the real selection panel. The
 * bot's start hook asks Busy(), which decides once per visit and, if a switch is wanted, starts
 * the steps. update() then opens the panel, taps the slot and closes it, and the start is held
 * until the steps are back at Idle. A StartGame event clears the decision for the next visit.
 */
#include "game/meta/pet_select_autoplay.h"

#include <functional>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/core/event_register.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/meta/pet_select_panel.h"
#include "game/meta/pet_selection.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

int NextFollowerToRaise(const std::vector<const PetSO*>& pets, int current) {
  auto growing = [](const PetSO* p) { return p && p->isPetFollow && p->IsPetUnlock() && !p->HasMaxLevel(); };
  if (current >= 0 && static_cast<std::size_t>(current) < pets.size() && growing(pets[current])) return -1;
  for (std::size_t i = 0; i < pets.size(); ++i)
    if (static_cast<int>(i) != current && growing(pets[i])) return static_cast<int>(i);
  return -1;
}

void PetSelectAutoplay::Connect(PetSelectPanel& panel, AutoplayBot& bot) {
  panel_.reset(&panel);
  engine::Ref<PetSelectAutoplay> self(this);
  std::function<bool()> before = std::move(bot.holdBeforeStart);
  // The earlier hook is asked first, and while it holds the start Busy() is not called, so the
  // choice is made only after the others have finished.
  bot.holdBeforeStart = [self, before] {
    if (before && before()) return true;  // the others first (claims, the shop)
    PetSelectAutoplay* s = self.get();
    return s && s->isActiveAndEnabled() && s->Busy();
  };
}

void PetSelectAutoplay::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }
void PetSelectAutoplay::onDisable() { EventRegister::EventStopListening<IngameEvent>(this); }

void PetSelectAutoplay::OnEvent(IngameEvent e) {
  // A run started: the next visit to the main screen decides again.
  if (e.gameEventType == IngameEventType::StartGame) decided_ = false;
}

bool PetSelectAutoplay::Busy() {
  if (!decided_) {
    decided_ = true;
    pets_.clear();  // keeps its room: no allocation after the first visit
    // Null slots are pushed too, so a position in pets_ equals the catalogue index that wanted_ is
    // compared with.
    for (const auto& p : GameConfigsSO::Instance().petDatas) pets_.push_back(p.get());
    wanted_ = NextFollowerToRaise(pets_, PreferencesManager::CurrentPetFollow());
    if (wanted_ >= 0 && panel_.get()) {
      step_ = Step::Open;
      wait_ = 0.0f;
    }
  }
  return step_ != Step::Idle;
}

void PetSelectAutoplay::update() {
  if (step_ == Step::Idle) return;
  PetSelectPanel* panel = panel_.get();
  if (!panel) {
    step_ = Step::Idle;
    return;
  }
  // Busy() sets the wait to 0, so the first step runs at the next update and later ones at least
  // 0.4 seconds apart.
  wait_ -= engine::Time::unscaledDeltaTime();
  if (wait_ > 0.0f) return;
  wait_ = kLookTime;
  switch (step_) {
    case Step::Open:
      panel->Show();
      step_ = Step::Tap;
      break;
    case Step::Tap: {
      if (panel->Sliding() || panel->Blocking()) break;  // still sliding in
      for (PetSelection* slot : panel->Selections()) {
        if (!slot || slot->ID != wanted_ || !slot->CanClick()) continue;
        if (engine::Button* b = slot->SelectButton(); b && b->interactable) {
          b->click();
          if (PreferencesManager::CurrentPetFollow() == wanted_) ++changes_;
        }
        break;
      }
      // Reached whether or not a slot matched, so a pet without a usable slot cannot hold the
      // start forever.
      step_ = Step::Close;
      break;
    }
    case Step::Close:
      panel->Hide();
      step_ = Step::Idle;
      break;
    case Step::Idle:
      break;
  }
}

}  // namespace petloom
