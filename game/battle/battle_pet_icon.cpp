/*
 * Fills a disc and a letter for a pet: the atlas picture when GameIcons has one, otherwise the
 * body colour and an initial.
 */
#include "game/battle/battle_pet_icon.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/pet_so.h"
#include "game/meta/game_icons.h"
#include "game/pets/pet_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

engine::Color PetBodyColor(const PetSO* pet) {
  if (!pet) return ui::hex(0x9a9aa8);
  const PetPalette* p = PetLookLibrary::Instance().FindPalette(pet->palette);
  // An unknown palette name falls back to the default palette; the fixed orange below is left for
  // when neither gives a body slot.
  if (!p) p = PetLookLibrary::Instance().FindPalette(PetLookLibrary::Instance().defaultPalette());
  if (p)
    if (auto it = p->slots.find("body"); it != p->slots.end()) return it->second;
  return ui::hex(0xffb347);
}

engine::Color FormBackground(int form) {
  static const unsigned colors[] = {0x7fb8ff, 0xc08cff, 0xffb84d};
  // Clamps the index into the table: -1 gives entry 0 and 5 gives entry 2.
  return ui::hex(colors[form <= 0 ? 0 : form >= 2 ? 2 : form]);
}

void ShowPetIcon(engine::Image& disc, engine::Text& letter, const PetSO* pet, int form) {
  ShowPetPicture(disc, letter, pet, IconKind::Pet, form);
}

void ShowPetPicture(engine::Image& disc, engine::Text& letter, const PetSO* pet, IconKind kind, int form) {
  if (pet && GameIcons::Show(disc, kind, pet->petID, form)) {
    letter.setText("");
    return;
  }
  // The disc may still hold an earlier picture, so its target and atlas cell are reset before it
  // is coloured.
  disc.renderTarget = {};
  disc.uv = engine::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  disc.color = PetBodyColor(pet);
  if (pet && !pet->petName.empty())
    letter.setText(std::string_view(pet->petName).substr(0, 1));
  else
    letter.setText("?");
}

}  // namespace petloom
