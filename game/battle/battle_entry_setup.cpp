/*
 * Builds the pvp matching screen on a canvas of its own and opens it on request. The screen's
 * active flag is the whole switch: it is built inactive, and opening it only sets it active.
 */
#include "game/battle/battle_entry_setup.h"

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/battle/battle_captions.h"
#include "game/battle/pokemon_matching_screen.h"
#include "game/scenes/ui_build.h"

namespace petloom {

BattleEntry BuildBattleEntry(engine::World& w, engine::GameObject* parent) {
  BattleEntry out;
  auto& canvas = ui::canvas(w, "BattleEntry", 12, parent);

  // The matching screen covers everything while it searches.
  auto& matching = ui::fill(w, canvas, "MatchingScreen");
  ui::image(matching, ui::hex(0x231a3a, 0.92f), 0, true);
  auto& card = ui::node(w, matching, "Card", {0.5f, 0.55f}, {0, 0}, {820, 420});
  ui::image(card, ui::hex(0xffffff, 0.96f), 60);
  ui::text(ui::node(w, card, "Title", {0.5f, 0.78f}, {0, 0}, {780, 110}), "PVP", 96, ui::hex(0xff7a2f), 6,
           ui::hex(0x4a2410));
  // Starts with one dot in the current language, so the label has its text before the screen first
  // updates it.
  std::string first;
  MatchingText(1, first);
  auto& text = ui::text(ui::node(w, card, "Text", {0.5f, 0.38f}, {0, 0}, {780, 140}), first, 100, ui::hex(0x4a3470));
  // Hidden before the screen is added: it searches only when opened.
  matching.setActive(false);
  auto& screen = matching.addComponent<PokemonMatchingScreen>(PokemonMatchingScreen::Parts{text});
  out.matching = &screen;

  return out;
}

}  // namespace petloom

namespace petloom {

void OpenMatching(PokemonMatchingScreen* matching) {
  if (!matching) return;
  engine::GameObject& screen = matching->gameObject();
  // A screen that is already open is left alone, so pressing again does not disturb a search under
  // way.
  if (!screen.activeSelf()) screen.setActive(true);
}

}  // namespace petloom
