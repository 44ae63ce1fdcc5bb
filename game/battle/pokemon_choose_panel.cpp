#include "game/battle/pokemon_choose_panel.h"

#include <algorithm>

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
constexpr int kColumns = 4;
constexpr int kFullSizeRows = 4;
}  // namespace

// ---- cards ----

void PokemonSelectionChooseGUI::Show(int _id) {
  const GameConfigsSO& cfg = parts_.panel.Config();
  id = _id;
  const PetSO* pet = cfg.Pet(id);
  level = pet ? pet->CurrentLevelPet() : 0;
  ShowPetIcon(parts_.icon, parts_.letter, pet, formOf(pet, level));
  const PokemonData d = cfg.GetPokemonData(id, level);
  parts_.attackText.setText(fmt::format("<sprite={}> {}", kAttackIconSprite, d.Attack + cfg.GetAttackBonus(id)));
  parts_.healthText.setText(fmt::format("<sprite={}> {}", kHealthIconSprite, d.Health + cfg.GetHealthBonus(id)));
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

bool PokemonSelectedGUI::Taken() const { return gameObject().activeSelf(); }
void PokemonSelectedGUI::OnClick_Select() {
  if (Taken()) parts_.panel.UnselectMonster(id);
}

// ---- panel ----

void PokemonChoosePanel::Init(const Parts& parts) { parts_.emplace(parts); }

PokemonSelectedGUI* PokemonChoosePanel::Place(int i) const {
  return parts_ && i >= 0 && i < kPlaces ? parts_->pokemonSelecteds[static_cast<std::size_t>(i)] : nullptr;
}

PokemonSelectionChooseGUI* PokemonChoosePanel::CardOf(int id) const {
  for (auto* c : cards_)
    if (c->id == id) return c;
  return nullptr;
}

void PokemonChoosePanel::onEnable() {
  if (!parts_) return;
  selectedIds_.clear();
  for (auto* p : parts_->pokemonSelecteds)
    if (p) p->Hide();
  if (cards_.empty()) {
    for (const auto& pet : parts_->cfg.petDatas) {
      if (!pet || !pet->IsPetUnlock()) continue;
      if (!(pet->isPetFollow || pet->CurrentLevelPet() > 0)) continue;
      PokemonSelectionChooseGUI& card = MakeChooseCard(gameObject().world(), parts_->chooseParent, *this);
      card.Show(pet->petID);
      card.gameObject().setActive(true);
      cards_.push_back(&card);
    }
    // Four rows of cards fit above the line-up at full size; more rows shrink them all.
    const int rows = (static_cast<int>(cards_.size()) + kColumns - 1) / kColumns;
    const float scale = rows > kFullSizeRows ? static_cast<float>(kFullSizeRows) / static_cast<float>(rows) : 1.0f;
    for (int n = 0; n < static_cast<int>(cards_.size()); ++n) {
      engine::GameObject& o = cards_[static_cast<std::size_t>(n)]->gameObject();
      o.transform().setLocalScale(engine::vec3(scale, scale, 1.0f));
      if (auto* r = o.getComponent<engine::RectNode>())
        r->anchoredPosition = engine::vec2((n % kColumns - (kColumns - 1) * 0.5f) * 225.0f * scale,
                                           -150.0f * scale - (n / kColumns) * 265.0f * scale);
    }
  } else {
    for (auto* c : cards_) c->Show(c->id);
  }
  UpdateCounter();
  const bool tutorial = !PreferencesManager::ChooseMonsterTut();
  parts_->fightTut.setActive(false);
  if (tutorial && !cards_.empty()) cards_.front()->ShowTut();
  for (int i = 0; i < kPlaces; ++i) {
    const int id = PreferencesManager::GetCachedSlot(i);
    if (id < 0) continue;
    if (!CardOf(id)) {
      engine::Log::warnf("PokemonChoosePanel: stored place {} names pet {}, which cannot battle; the place stays empty",
                         i, id);
      continue;
    }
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
  if (std::find(selectedIds_.begin(), selectedIds_.end(), id) != selectedIds_.end()) return;
  PokemonSelectionChooseGUI* card = CardOf(id);
  if (!card) return;
  int free = -1;
  for (int i = 0; i < kPlaces; ++i)
    if (PokemonSelectedGUI* p = Place(i); p && !p->Taken()) {
      free = i;
      break;
    }
  if (free < 0) return;
  for (auto* c : cards_) c->HideTut();
  Place(free)->Show(id);
  card->SetSelected(true);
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
  parts_->monsterCounterTxt.setText(fmt::format("<color=orange>({}/5)</color>", selectedIds_.size()));
  parts_->fightBtn.setActive(!selectedIds_.empty());
}

void PokemonChoosePanel::FightHint() {
  if (PreferencesManager::ChooseMonsterTut()) return;
  parts_->fightTut.setActive(!cards_.empty() && !selectedIds_.empty());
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
  card.addComponent<engine::Button>([&gui] { gui.OnClick_Selected(); });
  w.endBatch();
  return gui;
}

}  // namespace petloom
