/*
 * Builds and runs the skin screen: a sliding sheet whose two tabs share one fixed set of slots.
 * Choosing a tab or a page sets isCharacterTab and selectionIndex, then Load gives every slot its
 * new id and ShortSelections arranges the slots on screen. Show and Hide share the tween move_ and
 * the blocking panel; the refresh hook is taken when the slide in ends and dropped when the slide
 * out ends. BuildSkinSelectPanel creates the nodes, hands them to Wire and leaves the screen
 * inactive until Show.
 */
#include "game/meta/skin_select_panel.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/game_configs_so.h"
#include "game/meta/key_target.h"
#include "game/meta/skin_selection.h"
#include "game/scenes/ui_build.h"

namespace petloom {

void SkinSelectPanel::Wire(SkinSelectPanelParts parts) {
  panel_.reset(&parts.panel);
  blockPanel_.reset(&parts.blockPanel);
  nextBtn_.reset(&parts.nextBtn);
  preBtn_.reset(&parts.preBtn);
  characterSelected_.reset(&parts.characterSelected);
  skinSelected_.reset(&parts.skinSelected);
  selections_ = std::move(parts.selections);
  order_ = selections_;
  slotPositions_ = std::move(parts.slotPositions);
  // ShortSelections reads one position per slot, so the list is stretched or cut to the number of
  // slots; a missing place becomes (0, 0).
  slotPositions_.resize(selections_.size(), engine::vec2(0.0f));
  hidePosition_ = parts.hidePosition;
  showPosition_ = parts.showPosition;
  // The callbacks hold a Ref instead of `this`, so a press after the panel is gone finds null and
  // does nothing.
  engine::Ref<SkinSelectPanel> self(this);
  parts.nextBtn.onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_Next();
  });
  parts.preBtn.onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_Pre();
  });
}

namespace {
// A page button that cannot be pressed is drawn faded.
void SetPageButton(const engine::Ref<engine::Button>& ref, bool on) {
  engine::Button* b = ref.get();
  if (!b) return;
  b->interactable = on;
  if (auto* image = b->gameObject().getComponent<engine::Image>()) image->color.a = on ? 1.0f : 0.35f;
}
}  // namespace

bool SkinSelectPanel::IsShown() const { return gameObject().activeSelf(); }

// A refreshHook_ of 0 means not listening, so repeating a call changes nothing. Hide and onDestroy
// rely on this when the slide in never finished and no hook was taken.
void SkinSelectPanel::Listen(bool on) {
  if (on && !refreshHook_) {
    engine::Ref<SkinSelectPanel> self(this);
    refreshHook_ = RefreshAction.add([self] {
      if (auto* p = self.get()) p->OnRefresh();
    });
  } else if (!on && refreshHook_) {
    RefreshAction.remove(refreshHook_);
    refreshHook_ = 0;
  }
}

// Covers the screen with the blocking panel, puts the sheet at its hidden place and slides it in.
// The character tab is loaded before the slide, so the slots are current while the sheet moves,
// although the refresh hook is taken only at the end. Killing move_ first keeps an unfinished
// slide out from pulling against the new one.
void SkinSelectPanel::Show() {
  gameObject().setActive(true);
  if (engine::GameObject* b = blockPanel_.get()) b->setActive(true);
  move_.kill();
  engine::RectNode* node = panel_.get();
  if (node) node->anchoredPosition = hidePosition_;
  OnSelect_Character();
  if (!node) return;
  engine::Ref<SkinSelectPanel> self(this);
  move_ = engine::tw::anchorPos(*node, showPosition_, showTime)
              .ease(engine::Ease::OutCubic)
              .unscaled()
              .onComplete([self] {
                if (auto* p = self.get()) {
                  if (engine::GameObject* b = p->blockPanel_.get()) b->setActive(false);
                  p->Listen(true);
                }
              });
}

// The object stays active until the slide out ends, since switching it off first would make the
// sheet vanish at once. No start position is set, so closing halfway through Show slides back from
// wherever the sheet stands.
void SkinSelectPanel::Hide() {
  if (engine::GameObject* b = blockPanel_.get()) b->setActive(true);
  move_.kill();
  engine::RectNode* node = panel_.get();
  engine::Ref<SkinSelectPanel> self(this);
  auto done = [self] {
    if (auto* p = self.get()) {
      p->Listen(false);
      p->gameObject().setActive(false);
    }
  };
  if (!node) {
    done();
    return;
  }
  move_ = engine::tw::anchorPos(*node, hidePosition_, hideTime).ease(engine::Ease::InCubic).unscaled().onComplete(done);
}

void SkinSelectPanel::OnClick_Back() {
  // onBack runs as the slide starts, not when it ends, so IsShown() is still true then if there is
  // a sheet to slide.
  Hide();
  if (onBack) onBack();
}

void SkinSelectPanel::OnRefresh() {
  for (SkinSelection* s : selections_) s->OnRefresh();
}

void SkinSelectPanel::OnSelect_Character() {
  isCharacterTab = true;
  if (auto* m = characterSelected_.get()) m->setActive(true);
  if (auto* m = skinSelected_.get()) m->setActive(false);
  selectionIndex = 0;
  // Characters have a single page starting at id 0, so both page buttons are off; OnSelect_Skin
  // also starts at 0 but leaves the next button on.
  SetPageButton(nextBtn_, false);
  SetPageButton(preBtn_, false);
  Load();
}

void SkinSelectPanel::OnSelect_Skin() {
  isCharacterTab = false;
  if (auto* m = characterSelected_.get()) m->setActive(false);
  if (auto* m = skinSelected_.get()) m->setActive(true);
  selectionIndex = 0;
  SetPageButton(nextBtn_, true);
  SetPageButton(preBtn_, false);
  Load();
}

void SkinSelectPanel::OnClick_Next() {
  // The page buttons belong to the attach-item tab and never pass its last page.
  if (isCharacterTab || selectionIndex >= kLastPageStart) return;
  selectionIndex += kPageStep;
  SetPageButton(nextBtn_, selectionIndex < kLastPageStart);
  SetPageButton(preBtn_, selectionIndex > 0);
  Load();
}

void SkinSelectPanel::OnClick_Pre() {
  if (isCharacterTab || selectionIndex <= 0) return;
  selectionIndex -= kPageStep;
  SetPageButton(nextBtn_, selectionIndex < kLastPageStart);
  SetPageButton(preBtn_, selectionIndex > 0);
  Load();
}

// Slot i gets id i + selectionIndex, so at selectionIndex 10 slot 3 shows id 13. Arranging comes
// after the loop because it asks each slot for its state under the new id.
void SkinSelectPanel::Load() {
  for (std::size_t i = 0; i < selections_.size(); ++i)
    selections_[i]->Init(static_cast<int>(i) + selectionIndex, isCharacterTab);
  ShortSelections();
}

void SkinSelectPanel::ShortSelections() {
  // From the last slot to the first, each one that can be taken goes to the front:
  // the takeable ones end up first in id order, the rest after them in id order.
  order_ = selections_;
  // The test runs before the decrement, so the unsigned index stops after 0 and an empty list is
  // skipped. With five slots where 1 and 3 answer true, k = 3 gives 3 0 1 2 4 and k = 1 then gives
  // 1 3 0 2 4.
  for (std::size_t k = selections_.size(); k-- > 0;) {
    SkinSelection* s = selections_[k];
    if (!s->IsSkinLocking()) continue;
    order_.erase(std::find(order_.begin(), order_.end(), s));
    order_.insert(order_.begin(), s);
  }
  // Only order_ is shuffled; selections_ keeps the build order that Load counts by. Each slot
  // takes both the sibling index and the grid position of its place, so child order and layout
  // agree.
  for (std::size_t place = 0; place < order_.size(); ++place) {
    engine::GameObject& o = order_[place]->gameObject();
    o.setSiblingIndex(static_cast<int>(place));
    if (auto* node = o.getComponent<engine::RectNode>()) node->anchoredPosition = slotPositions_[place];
  }
}

void SkinSelectPanel::onDestroy() {
  Listen(false);
  move_.kill();
}

// ---------------------------------------------------------------- the screen's build

namespace {

using engine::GameObject;
using engine::vec2;

constexpr float kSlotW = 440, kSlotH = 236;
// Cards are 440 by 236 and stand 464 and 250 apart, which leaves gaps of 24 between columns and 14
// between rows.
constexpr float kGridTop = 470, kRowStep = 250, kColumnX = 232;

engine::Button& button(GameObject& o) {
  auto& b = o.addComponent<engine::Button>();
  return b;
}

GameObject& marker(engine::World& w, GameObject& slot, std::string_view name, vec2 anchor, vec2 pos, vec2 size,
                   engine::Color color, float radius) {
  auto& m = ui::node(w, slot, name, anchor, pos, size);
  ui::image(m, color, radius);
  return m;
}

SkinSelection& buildSlot(engine::World& w, GameObject& grid, int index, vec2 at, const GameConfigsSO& config) {
  auto& slot = ui::node(w, grid, "Selection_" + std::to_string(index), vec2(0.5f), at, vec2(kSlotW, kSlotH));
  ui::image(slot, ui::hex(0xfff6e6), 36, true);
  auto& press = button(slot);

  // Drawn behind the card's content: a golden frame around the worn entry.
  auto& selected = ui::fill(w, slot, "Selected", -10);
  ui::image(selected, ui::hex(0xffc93d), 44);
  selected.setSiblingIndex(0);
  auto& face = ui::fill(w, slot, "Face", 6);
  ui::image(face, ui::hex(0xfff6e6), 32);

  auto& iconNode = ui::node(w, slot, "Icon", vec2(0.5f), vec2(0, 4), vec2(212, 212));
  auto& icon = ui::image(iconNode, ui::hex(0xffffff), 24);

  auto& locked = marker(w, slot, "Locked", vec2(0.5f), vec2(0, -8), vec2(76, 60), ui::hex(0x6b6b7a), 12);
  for (float x : {-22.0f, 22.0f}) ui::image(ui::node(w, locked, "Shackle", vec2(0.5f, 1.0f), vec2(x, 14), vec2(12, 36)), ui::hex(0x6b6b7a), 6);
  ui::image(ui::node(w, locked, "ShackleTop", vec2(0.5f, 1.0f), vec2(0, 30), vec2(56, 12)), ui::hex(0x6b6b7a), 6);
  auto& keyhole = ui::node(w, locked, "Keyhole", vec2(0.5f), vec2(0, 0), vec2(14, 22));
  ui::image(keyhole, ui::hex(0x2a2a33), 7);

  auto& ads = marker(w, slot, "Ads", vec2(1.0f, 1.0f), vec2(-50, -36), vec2(84, 52), ui::hex(0x2fbf5a), 20);
  ui::text(ui::fill(w, ads, "Label"), "AD", 34, ui::hex(0xffffff), 2, ui::hex(0x1b6b33));

  // Added after the icon, lock and advert tag, so it covers them when shown.
  auto& soon = ui::fill(w, slot, "ComingSoon", 6);
  ui::image(soon, ui::hex(0xd9d4cc), 32);
  ui::text(ui::node(w, soon, "Mark", vec2(0.5f), vec2(0, 30), vec2(200, 110)), "?", 96, ui::hex(0x9a948a));
  ui::captioned(ui::text(ui::node(w, soon, "Label", vec2(0.5f), vec2(0, -62), vec2(400, 60)), "", 36,
                         ui::hex(0x6f695f)),
                "skins_coming_soon");

  auto& s = slot.addComponent<SkinSelection>();
  s.Wire({icon, locked, selected, soon, ads, press, config});
  return s;
}

engine::Button& tab(engine::World& w, GameObject& parent, const char* name, float x, const char* caption,
                    GameObject*& markerOut) {
  auto& t = ui::node(w, parent, name, vec2(0.5f, 1.0f), vec2(x, -200), vec2(440, 104));
  ui::image(t, ui::hex(0xe0d2bb), 30, true);
  // The marker goes in before the label so the caption stays on top of it. It is handed back
  // through markerOut because the panel switches it with the tab.
  auto& mark = ui::fill(w, t, "Marker");
  ui::image(mark, ui::hex(0xff8a3d), 30);
  markerOut = &mark;
  ui::captioned(ui::text(ui::fill(w, t, "Label"), "", 42, ui::hex(0xffffff), 2, ui::hex(0x7a4a2a)), caption);
  return button(t);
}

}  // namespace

SkinSelectPanel& BuildSkinSelectPanel(engine::World& w, engine::GameObject* parent, const GameConfigsSO& config,
                                      int sortingOrder) {
  auto& root = ui::canvas(w, "SkinSelectPanel", sortingOrder, parent);
  auto& dim = ui::fill(w, root, "Backdrop");
  ui::image(dim, ui::hex(0x000000, 0.55f), 0, true);

  const vec2 showAt(0, -40), hideAt(0, -1960);
  auto& sheet = ui::node(w, root, "Panel", vec2(0.5f), hideAt, vec2(1010, 1720));
  ui::image(sheet, ui::hex(0xfbe9cf), 56, true);
  ui::captioned(ui::text(ui::node(w, sheet, "Title", vec2(0.5f, 1.0f), vec2(0, -80), vec2(800, 100)), "", 64,
                         ui::hex(0xffffff), 3, ui::hex(0x7a4a2a)),
                "skins_title");

  auto& back = ui::node(w, sheet, "BackButton", vec2(0.0f, 1.0f), vec2(90, -80), vec2(110, 110));
  ui::image(back, ui::hex(0xe23b3b), 55, true);
  ui::text(ui::fill(w, back, "Label"), "X", 56, ui::hex(0xffffff), 2, ui::hex(0x7a1a1a));
  auto& backButton = button(back);
  MarkBackKey(back);

  GameObject* characterMark = nullptr;
  GameObject* itemMark = nullptr;
  auto& characterTab = tab(w, sheet, "CharacterTab", -232, "skins_tab_character", characterMark);
  auto& itemTab = tab(w, sheet, "AttachItemTab", 232, "skins_tab_items", itemMark);

  auto& grid = ui::node(w, sheet, "Grid", vec2(0.5f), vec2(0, -20), vec2(920, 1260));
  std::vector<SkinSelection*> slots;
  std::vector<vec2> places;
  for (int i = 0; i < SkinSelectPanel::kSlotCount; ++i) {
    // Two columns, filled row by row: i = 5 is odd, so x is 232, and 5 / 2 is row 2, so y is 470 -
    // 2 * 250 = -30.
    const vec2 at((i % 2 == 0 ? -kColumnX : kColumnX), kGridTop - static_cast<float>(i / 2) * kRowStep);
    places.push_back(at);
    slots.push_back(&buildSlot(w, grid, i, at, config));
  }

  auto pageButton = [&](const char* name, float x, const char* label) -> engine::Button& {
    auto& b = ui::node(w, sheet, name, vec2(0.5f, 0.0f), vec2(x, 90), vec2(150, 110));
    ui::image(b, ui::hex(0xff8a3d), 40, true);
    ui::text(ui::fill(w, b, "Label"), label, 60, ui::hex(0xffffff), 2, ui::hex(0x7a4a2a));
    return button(b);
  };
  auto& pre = pageButton("PreButton", -120, "<");
  auto& next = pageButton("NextButton", 120, ">");

  // Added after the sheet so that it lies over the buttons there, with alpha 0 to keep it unseen.
  // Show switches it off once the slide in ends.
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);

  auto& panel = root.addComponent<SkinSelectPanel>();
  // Filled in by position, so the order must follow the fields of SkinSelectPanelParts. hideAt and
  // showAt are both vec2, so swapping them would still compile. slots and places share one index.
  panel.Wire({*sheet.getComponent<engine::RectNode>(), block, next, pre, *characterMark, *itemMark, slots, places,
              hideAt, showAt});
  engine::Ref<SkinSelectPanel> self(&panel);
  characterTab.onClick.add([self] {
    if (auto* p = self.get()) p->OnSelect_Character();
  });
  itemTab.onClick.add([self] {
    if (auto* p = self.get()) p->OnSelect_Skin();
  });
  backButton.onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_Back();
  });

  const int skins = static_cast<int>(config.skinDatas.size());
  if (skins > SkinSelectPanel::kSlotCount)
    engine::Log::warnf("skin screen: {} character skins but {} slots; skins {} and up are not shown", skins,
                       SkinSelectPanel::kSlotCount, SkinSelectPanel::kSlotCount);
  const int items = static_cast<int>(config.iconItems.size());
  // The same reach as in CheckSkinContent. Here an excess only logs a warning and the screen is
  // still built.
  const int reach = SkinSelectPanel::kLastPageStart + SkinSelectPanel::kSlotCount;
  if (items > reach)
    engine::Log::warnf("skin screen: {} attach items but the last page ends at {}; items {} and up are not shown",
                       items, reach - 1, reach);
  // The panel component sits on root, so this makes IsShown() false until Show() activates it.
  root.setActive(false);
  return panel;
}

}  // namespace petloom
