/*
 * Builds and runs one card of the line-up row. MakeSelectionCard assembles the nodes and wires the
 * press, Show binds the card to a pet, and a press on a usable card goes to the screen's SendIn.
 * Whether a card is used is kept nowhere but in the active flag of its used mark, which SetFail
 * writes and Alive reads.
 */
#include "game/battle/pokemon_selection_gui.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/battle/battle_text_icons.h"
#include "game/data/pet_so.h"
#include "game/battle/pokemon_ingame_screen.h"
#include "game/data/game_configs_so.h"
#include "game/scenes/ui_build.h"

namespace petloom {

void PokemonSelectionGUI::Show(int _id) {
  const GameConfigsSO& cfg = parts_->screen.Config();
  id = _id;
  const PetSO* pet = cfg.Pet(id);
  // An id missing from the catalogue falls back to level 0 and form 0, so the card is still filled
  // in.
  level = pet ? pet->CurrentLevelPet() : 0;
  ShowPetIcon(parts_->icon, parts_->letter, pet, pet ? pet->FormIndexOfLevel(level) : 0);
  const PokemonData d = cfg.GetPokemonData(id, level);
  // The card shows the pet's base value for its level plus its bonus, for attack and health alike.
  SetIconNumber(parts_->attackText, kAttackIconSprite, d.Attack + cfg.GetAttackBonus(id));
  SetIconNumber(parts_->healthText, kHealthIconSprite, d.Health + cfg.GetHealthBonus(id));
  // Clears any mark from an earlier use, so a rebound card can be pressed again.
  SetFail(false);
}

void PokemonSelectionGUI::SetFail(bool status) {
  parts_->loser.setActive(status);
  parts_->info.setActive(!status);
}

// Reads the mark's own flag, not its state in the hierarchy, so the answer holds while the
// selection panel around the card is hidden.
bool PokemonSelectionGUI::Alive() const { return !parts_->loser.activeSelf(); }

void PokemonSelectionGUI::OnClick_Select() {
  if (!Alive()) return;
  parts_->screen.SendIn(*this);
}

PokemonSelectionGUI& MakeSelectionCard(engine::World& w, engine::GameObject& parent, PokemonIngameScreen& screen) {
  w.beginBatch();
  auto& card = ui::node(w, parent, "Card", {0.5f, 0.5f}, {0, 0}, {180, 230});
  ui::image(card, ui::hex(0xffffff, 0.95f), 28, true);
  auto& iconNode = ui::node(w, card, "Icon", {0.5f, 0.64f}, {0, 0}, {120, 120});
  auto& icon = ui::image(iconNode, ui::hex(0xffb347), 60);
  auto& letter = ui::text(ui::fill(w, iconNode, "Letter"), "?", 64, ui::hex(0xffffff), 4, ui::hex(0x3a2a3a));
  auto& info = ui::node(w, card, "Info", {0.5f, 0.16f}, {0, 0}, {170, 70});
  auto& atk = ui::text(ui::node(w, info, "Attack", {0.5f, 0.75f}, {0, 0}, {170, 34}), "", 28, ui::hex(0xe5534b));
  auto& hp = ui::text(ui::node(w, info, "Health", {0.5f, 0.25f}, {0, 0}, {170, 34}), "", 28, ui::hex(0x2f9e44));
  auto& loser = ui::node(w, card, "Used", {0.5f, 0.5f}, {0, 0}, {180, 230});
  ui::image(loser, ui::hex(0x2b2235, 0.6f), 28);
  ui::text(ui::fill(w, loser, "X"), "X", 110, ui::hex(0xff6b6b), 6, ui::hex(0x2b2235));
  // Alive reads this flag, so a new card starts out usable.
  loser.setActive(false);
  // Room for any number the card shows, so binding it to another pet allocates nothing.
  atk.text.reserve(40);
  hp.text.reserve(40);
  auto& gui = card.addComponent<PokemonSelectionGUI>(PokemonSelectionGUI::Parts{screen, icon, letter, loser, info, atk, hp});
  // Capturing gui by reference works because the button and the card component sit on the same
  // object.
  card.addComponent<engine::Button>([&gui] { gui.OnClick_Select(); });
  w.endBatch();
  return gui;
}

}  // namespace petloom
