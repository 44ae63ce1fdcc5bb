/*
 * Carries out the battle's screen requests by switching screen objects on and off and passing
 * panel requests on to the in-game screen. The screens are held as references in parts_, and the
 * methods use them unchecked, so Init must come before any other call.
 */
#include "game/battle/pokemon_canvas.h"

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "game/battle/pokemon_endgame_screen.h"
#include "game/battle/pokemon_enemy_panel.h"
#include "game/battle/pokemon_ingame_screen.h"
#include "game/battle/pokemon_versus_screen.h"
#include "game/meta/badges_controller.h"

namespace petloom {

// Parts holds references and cannot be assigned, so it is built in place.
void PokemonCanvas::Init(const Parts& parts) { parts_.emplace(parts); }

void PokemonCanvas::ShowIngameScreen() {
  parts_->ingameScreen.gameObject().setActive(true);
  parts_->endgameScreen.gameObject().setActive(false);
  parts_->versusScreen.gameObject().setActive(false);
}

void PokemonCanvas::ShowEndgameScreen(bool win) {
  parts_->ingameScreen.gameObject().setActive(false);
  parts_->endgameScreen.gameObject().setActive(true);
  parts_->endgameScreen.ShowEndgame(win);
}

void PokemonCanvas::ShowVersusScreen() {
  // Scaled time stands still from here on; showing another screen through this class does not
  // start it again.
  engine::Time::setTimeScale(0.0f);
  parts_->versusScreen.gameObject().setActive(true);
  parts_->ingameScreen.gameObject().setActive(false);
  parts_->endgameScreen.gameObject().setActive(false);
}

void PokemonCanvas::TurnCanvas() {
  engine::CanvasGroup& g = parts_->canvasGroup;
  // Flips between hidden and fully visible; a half-faded 0.5 counts as hidden and becomes 1.
  g.alpha = g.alpha > 0.5f ? 0.0f : 1.0f;
}

void PokemonCanvas::ShowAttackPanel() { parts_->ingameScreen.ShowAttackPanel(); }
void PokemonCanvas::HideAttackPanel() { parts_->ingameScreen.HideAttackPanel(); }
void PokemonCanvas::ShowSelectionPanel() { parts_->ingameScreen.ShowSelectionPanel(); }
void PokemonCanvas::ShowWaitPanel() { parts_->ingameScreen.ShowWaitPanel(); }
void PokemonCanvas::HideWaitPanel() { parts_->ingameScreen.HideWaitPanel(); }
void PokemonCanvas::DequeueEnemy() { parts_->ingameScreen.EnemyPanel().DequeueEnemy(); }
bool PokemonCanvas::HasPokemon() const { return parts_->ingameScreen.HasPokemon(); }

void PokemonCanvas::ShowRevivedScreen() {
  // The in-game screen is made active before it is told of the revival.
  ShowIngameScreen();
  parts_->ingameScreen.OnRevived();
}

void PokemonCanvas::ShowBadge(int badgeID, std::function<void()> onClosed) {
  // Counts ceremonies opened, whether or not they have been closed.
  ++badgesShown_;
  parts_->badgesController.StartShowBadge(badgeID, std::move(onClosed));
}

}  // namespace petloom
