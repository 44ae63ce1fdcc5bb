/*
 * Lets the player pick a line-up from a recycled list of cards and keeps that choice in the stored
 * slots. ids_ holds the pets on offer and feeds the list, which asks for rows through count and
 * setCell; selectedIds_ holds the picks. Taps on cards and places end in SelectMonster or
 * UnselectMonster, which update the place, the card, the counter and the stored slot together.
 * Cards come and go with scrolling, so the picks live in the panel and are painted onto a card
 * whenever it is bound.
 */
#include "game/battle/pokemon_choose_panel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/battle/battle_pet_icon.h"
#include "game/battle/battle_text_icons.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {
int formOf(const PetSO* pet, int level) { return pet ? pet->FormIndexOfLevel(level) : 0; }
constexpr float kCardStep = 225.0f;
}  // namespace

// ---- cards ----

void PokemonSelectionChooseGUI::Show(int _id) {
  const GameConfigsSO& cfg = parts_.panel.Config();
  id = _id;
  const PetSO* pet = cfg.Pet(id);
  // A pet missing from the catalogue is shown at level 0 and form 0.
  level = pet ? pet->CurrentLevelPet() : 0;
  ShowPetIcon(parts_.icon, parts_.letter, pet, formOf(pet, level));
  const PokemonData d = cfg.GetPokemonData(id, level);
  // The card shows the level's base value plus the pet's bonus, for attack and health alike.
  SetIconNumber(parts_.attackText, kAttackIconSprite, d.Attack + cfg.GetAttackBonus(id));
  SetIconNumber(parts_.healthText, kHealthIconSprite, d.Health + cfg.GetHealthBonus(id));
  // Binding clears the tick and the hint left by the card's previous pet, so setCell has to set
  // both after Show.
  parts_.selectedObj.setActive(false);
  parts_.tut.setActive(false);
  parts_.background.color = FormBackground(formOf(pet, level));
}

void PokemonSelectionChooseGUI::SetSelected(bool selected) { parts_.selectedObj.setActive(selected); }
bool PokemonSelectionChooseGUI::Selected() const { return parts_.selectedObj.activeSelf(); }
void PokemonSelectionChooseGUI::ShowTut() { parts_.tut.setActive(true); }
void PokemonSelectionChooseGUI::HideTut() { parts_.tut.setActive(false); }
bool PokemonSelectionChooseGUI::TutShown() const { return parts_.tut.activeSelf(); }

void PokemonSelectionChooseGUI::OnClick_Selected() {
  if (Selected())
    parts_.panel.UnselectMonster(id);
  else
    parts_.panel.SelectMonster(id);
}

void PokemonSelectedGUI::Show(int _id) {
  const PetSO* pet = parts_.panel.Config().Pet(_id);
  id = _id;
  level = pet ? pet->CurrentLevelPet() : 0;
  ShowPetIcon(parts_.icon, parts_.letter, pet, formOf(pet, level));
  parts_.background.color = FormBackground(formOf(pet, level));
  gameObject().setActive(true);
}

void PokemonSelectedGUI::Hide() {
  id = -1;
  gameObject().setActive(false);
}

// The object's active flag is the only record that a place is in use; Show and Hide keep it in
// step with id.
bool PokemonSelectedGUI::Taken() const { return gameObject().activeSelf(); }
void PokemonSelectedGUI::OnClick_Select() {
  if (Taken()) parts_.panel.UnselectMonster(id);
}

void ChooseCardPointer::onPointerDown(const engine::PointerEvent&) { travelled_ = 0.0f; }

void ChooseCardPointer::onDrag(const engine::PointerEvent& e) {
  // Adds up the path, not the distance from the start: 15 pixels right and 15 back make 30, which
  // is over the slop and no tap.
  travelled_ += std::abs(e.delta.x) + std::abs(e.delta.y);
  // The card receives the drag in the list's place, so it hands it on to keep the list scrolling.
  list_.onDrag(e);
}

void ChooseCardPointer::onPointerClick(const engine::PointerEvent&) {
  if (travelled_ <= kTapSlop) card_.OnClick_Selected();
}

// ---- panel ----

void PokemonChoosePanel::Init(const Parts& parts) {
  parts_.emplace(parts);
  // The rows of cards and every list the panel keeps are made with the scene: opening
  // the panel only binds them to the pets.
  const std::size_t pets = parts.cfg.petDatas.size();
  ids_.reserve(pets);
  selectedIds_.reserve(kPlaces);
  shownCards_.reserve(pets);
  cards_.reserve(pets + kColumns);
  parts.monsterCounterTxt.text.reserve(kCounterRoom);
  // The list asks count() for its rows, which reads ids_, so the pets are read before the list is
  // set up.
  ReadChoosable();
  // Tells onEnable to reload the list instead of setting it up a second time.
  listed_ = true;
  parts_->chooseList.init(*this, [this](engine::World& world, engine::GameObject* parent) -> engine::GameObject& {
    return MakeRow(world, parent);
  });
}

void PokemonChoosePanel::ReadChoosable() {
  ids_.clear();
  for (const auto& pet : parts_->cfg.petDatas) {
    if (!pet || !CanBattle(*pet)) continue;
    ids_.push_back(pet->petID);
  }
}

PokemonSelectedGUI* PokemonChoosePanel::Place(int i) const {
  // Null before Init, for an index out of range or for a place that was not supplied; callers test
  // the result.
  return parts_ && i >= 0 && i < kPlaces ? parts_->pokemonSelecteds[static_cast<std::size_t>(i)] : nullptr;
}

PokemonSelectionChooseGUI* PokemonChoosePanel::CardOf(int id) const {
  // Searches only the cards in view. A chosen pet that is scrolled away gives null, and setCell
  // restores its tick when it returns.
  for (auto* c : shownCards_)
    if (c->id == id) return c;
  return nullptr;
}

bool PokemonChoosePanel::CanBattle(const PetSO& pet) {
  return pet.IsPetUnlock() && (pet.isPetFollow || pet.CurrentLevelPet() > 0);
}

bool PokemonChoosePanel::Choosable(int id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

int PokemonChoosePanel::count() {
  // Rounds up so a partial row counts: 9 pets give (9 + 3) / 4 = 3 rows, the last with one card,
  // and no pets give 0.
  return (static_cast<int>(ids_.size()) + kColumns - 1) / kColumns;
}

engine::GameObject& PokemonChoosePanel::MakeRow(engine::World& w, engine::GameObject* parent) {
  auto& row = w.create("CardRow", parent);
  row.addComponent<engine::RectNode>();
  for (int k = 0; k < kColumns; ++k) {
    PokemonSelectionChooseGUI& card = MakeChooseCard(w, row, *this);
    // Centres the row on its parent: the four cards sit at -337.5, -112.5, 112.5 and 337.5.
    if (auto* r = card.gameObject().getComponent<engine::RectNode>())
      r->anchoredPosition = engine::vec2((k - (kColumns - 1) * 0.5f) * kCardStep, -160.0f);  // room for the hint above
    card.gameObject().setActive(false);
    cards_.push_back(&card);
  }
  return row;
}

void PokemonChoosePanel::setCell(engine::GameObject& row, int index) {
  for (std::size_t k = 0; k < row.childCount(); ++k) {
    auto* card = row.child(k)->getComponent<PokemonSelectionChooseGUI>();
    if (!card) continue;
    // Row 2, column 1 is pet number 2 * 4 + 1 = 9 of ids_. Numbers past the end leave their card
    // hidden, as does a negative row index.
    const int n = index * kColumns + static_cast<int>(k);
    const bool shows = index >= 0 && n < static_cast<int>(ids_.size());
    card->gameObject().setActive(shows);
    if (!shows) continue;
    const int id = ids_[static_cast<std::size_t>(n)];
    card->Show(id);
    card->SetSelected(std::find(selectedIds_.begin(), selectedIds_.end(), id) != selectedIds_.end());
    // The hint appears on the very first card only, and only while nothing is chosen.
    if (tutorial_ && n == 0 && selectedIds_.empty()) card->ShowTut();
  }
  RefreshShown();
}

void PokemonChoosePanel::RefreshShown() {
  shownCards_.clear();
  // An active card is not enough: its row must also be one the list currently gives an index.
  for (auto* c : cards_)
    if (c->gameObject().activeSelf() && parts_->chooseList.indexOf(*c->gameObject().parent()) >= 0)
      shownCards_.push_back(c);
  // cards_ is in the order of building, which stops matching the list once rows are reused, so the
  // cards are sorted by their pet's position in ids_.
  std::sort(shownCards_.begin(), shownCards_.end(), [this](const auto* a, const auto* b) {
    return std::find(ids_.begin(), ids_.end(), a->id) < std::find(ids_.begin(), ids_.end(), b->id);
  });
}

void PokemonChoosePanel::onEnable() {
  if (!parts_) return;
  // The picks are emptied before the list reloads, so cards bind without old ticks; the stored
  // slots then fill them again.
  selectedIds_.clear();
  for (auto* p : parts_->pokemonSelecteds)
    if (p) p->Hide();
  ReadChoosable();
  tutorial_ = !PreferencesManager::ChooseMonsterTut();
  if (!listed_) {
    listed_ = true;
    parts_->chooseList.init(*this, [this](engine::World& world, engine::GameObject* parent) -> engine::GameObject& {
      return MakeRow(world, parent);
    });
  } else {
    parts_->chooseList.reload();
  }
  parts_->chooseList.scrollTo(0.0f);
  // Has to be up to date before the loop below, where SelectMonster finds the cards to tick
  // through CardOf.
  RefreshShown();
  UpdateCounter();
  parts_->fightTut.setActive(false);
  for (int i = 0; i < kPlaces; ++i) {
    const int id = PreferencesManager::GetCachedSlot(i);
    if (id < 0) continue;
    if (!Choosable(id)) {
      engine::Log::warnf("PokemonChoosePanel: stored place {} names pet {}, which cannot battle; the place stays empty",
                         i, id);
      continue;
    }
    // With all five places present, slots 7, -1, 3, -1, -1 put pet 7 in place 0 and pet 3 in place
    // 1.
    SelectMonster(id);
  }
  // The stored places now say what the panel shows (a gap closed, a bad entry dropped).
  for (int i = 0; i < kPlaces; ++i) {
    PokemonSelectedGUI* p = Place(i);
    const int shown = p && p->Taken() ? p->id : -1;
    if (PreferencesManager::GetCachedSlot(i) != shown) PreferencesManager::SetCachedSlot(i, shown);
  }
}

void PokemonChoosePanel::SelectMonster(int id) {
  if (!parts_) return;
  // A pet can hold one place only; a repeated pick changes nothing.
  if (std::find(selectedIds_.begin(), selectedIds_.end(), id) != selectedIds_.end()) return;
  if (!Choosable(id)) return;
  int free = -1;
  for (int i = 0; i < kPlaces; ++i)
    if (PokemonSelectedGUI* p = Place(i); p && !p->Taken()) {
      free = i;
      break;
    }
  // With the places full, a further pick is ignored and nothing is replaced.
  if (free < 0) return;
  for (auto* c : cards_) c->HideTut();
  Place(free)->Show(id);
  if (PokemonSelectionChooseGUI* card = CardOf(id)) card->SetSelected(true);
  // Picks are kept in the order made, not by place: with A, B, C chosen, dropping B and adding D
  // gives A, C, D here, while D stands in the middle place.
  selectedIds_.push_back(id);
  UpdateCounter();
  PreferencesManager::SetCachedSlot(free, id);
  FightHint();
}

void PokemonChoosePanel::UnselectMonster(int id) {
  if (!parts_) return;
  for (int i = 0; i < kPlaces; ++i) {
    PokemonSelectedGUI* p = Place(i);
    if (!p || !p->Taken() || p->id != id) continue;
    // Hide resets the place's id to -1, so the steps below use the parameter. The other places do
    // not move up; the next pick fills the gap.
    p->Hide();
    if (PokemonSelectionChooseGUI* card = CardOf(id)) card->SetSelected(false);
    selectedIds_.erase(std::remove(selectedIds_.begin(), selectedIds_.end(), id), selectedIds_.end());
    UpdateCounter();
    PreferencesManager::SetCachedSlot(i, -1);
    FightHint();
    return;
  }
}

void PokemonChoosePanel::UpdateCounter() {
  char buf[kCounterRoom];
  // format_to_n stops at the buffer's end but returns the full length, hence the clamp on the next
  // line. With three picks the text is 27 characters, well inside the 48.
  const auto r = fmt::format_to_n(buf, sizeof buf, "<color=orange>({}/5)</color>", selectedIds_.size());
  parts_->monsterCounterTxt.setText(std::string_view(buf, r.size < sizeof buf ? r.size : sizeof buf));
  parts_->fightBtn.setActive(!selectedIds_.empty());
}

void PokemonChoosePanel::FightHint() {
  // Once the stored tutorial flag is set the hint is left alone; onEnable has already hidden it.
  if (PreferencesManager::ChooseMonsterTut()) return;
  parts_->fightTut.setActive(!ids_.empty() && !selectedIds_.empty());
}

PokemonSelectionChooseGUI& MakeChooseCard(engine::World& w, engine::GameObject& parent, PokemonChoosePanel& panel) {
  w.beginBatch();
  auto& card = ui::node(w, parent, "ChooseCard", {0.5f, 1.0f}, {0, 0}, {205, 245});
  auto& bg = ui::image(card, ui::hex(0x7fb8ff), 30, true);
  auto& iconNode = ui::node(w, card, "Icon", {0.5f, 0.64f}, {0, 0}, {130, 130});
  auto& icon = ui::image(iconNode, ui::hex(0xffb347), 65);
  auto& letter = ui::text(ui::fill(w, iconNode, "Letter"), "?", 70, ui::hex(0xffffff), 4, ui::hex(0x3a2a3a));
  auto& atk = ui::text(ui::node(w, card, "Attack", {0.5f, 0.22f}, {0, 0}, {200, 36}), "", 30, ui::hex(0xffffff), 3,
                       ui::hex(0x8a1f1f));
  auto& hp = ui::text(ui::node(w, card, "Health", {0.5f, 0.08f}, {0, 0}, {200, 36}), "", 30, ui::hex(0xffffff), 3,
                      ui::hex(0x1f6a2f));
  // Room is set aside here because Show rewrites both numbers each time the card is bound to a
  // pet.
  atk.text.reserve(40);
  hp.text.reserve(40);
  auto& selected = ui::node(w, card, "Selected", {1.0f, 1.0f}, {-28, -28}, {56, 56});
  ui::image(selected, ui::hex(0x3fb950), 28);
  ui::text(ui::fill(w, selected, "Tick"), "OK", 26, ui::hex(0xffffff));
  selected.setActive(false);
  auto& tut = ui::node(w, card, "Tut", {0.5f, 1.0f}, {0, 30}, {120, 60});
  ui::image(tut, ui::hex(0xffd43b), 30);
  ui::text(ui::fill(w, tut, "Arrow"), "v", 44, ui::hex(0x3a2a3a));
  tut.setActive(false);
  auto& gui = card.addComponent<PokemonSelectionChooseGUI>(
      PokemonSelectionChooseGUI::Parts{panel, bg, icon, letter, selected, atk, hp, tut});
  // List() reads the panel's parts, so cards can be built only after the panel has received them.
  card.addComponent<ChooseCardPointer>(gui, panel.List());
  w.endBatch();
  return gui;
}

}  // namespace petloom
