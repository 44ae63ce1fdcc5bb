/*
 * Builds the node trees of the shop screen and the pet selection panel in code and wires them to
 * their components. Both builders go the same way: work out the slot count and the board size from
 * it, create the nodes while collecting pointers in a Parts struct, then pass that struct to
 * Connect and leave the root inactive until it is shown. Button callbacks hold a Ref to the
 * component and check it, so a press after the component is gone does not reach it. The small
 * helpers at the top draw the marks and buttons the two share.
 */
#include "game/meta/shop_screens_build.h"

#include <algorithm>
#include <string>

#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/battle/battle_text_icons.h"
#include "game/data/game_configs_so.h"
#include "game/meta/key_target.h"
#include "game/meta/pet_selection.h"
#include "game/meta/shop_selection.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;

// The dark outline behind white captions, shared by both screens.
constexpr unsigned kInk = 0x3b2a66;

engine::Button& button(GameObject& o) { return o.addComponent<engine::Button>(); }

// A padlock: a shackle ring over a body.
void padlock(engine::World& w, GameObject& parent, float s) {
  // Sizes are fractions of the slot's side s. The hole has the same colour as the locked cover
  // behind it, so the shackle reads as a ring. At s = 160 the shackle is 57.6 wide and the hole
  // 32, which leaves 12.8 on either side. The body is added after them and covers their lower
  // ends.
  ui::image(ui::node(w, parent, "Shackle", {0.5f, 0.58f}, {0, 0}, {s * 0.36f, s * 0.4f}), ui::hex(0x8a8fa8), s * 0.18f);
  ui::image(ui::node(w, parent, "ShackleHole", {0.5f, 0.56f}, {0, 0}, {s * 0.2f, s * 0.26f}), ui::hex(0x50557a), s * 0.1f);
  ui::image(ui::node(w, parent, "LockBody", {0.5f, 0.4f}, {0, 0}, {s * 0.5f, s * 0.36f}), ui::hex(0xb9bed6), s * 0.06f);
  ui::image(ui::node(w, parent, "KeyHole", {0.5f, 0.4f}, {0, 0}, {s * 0.08f, s * 0.14f}), ui::hex(0x50557a), s * 0.04f);
}

// A round home button with an X drawn from two bars.
engine::Button& closeButton(engine::World& w, GameObject& parent, vec2 anchor, vec2 pos) {
  auto& o = ui::node(w, parent, "HomeButton", anchor, pos, {130, 130});
  // A radius of 65 is half of the 130 side, which rounds the square into a circle.
  ui::image(o, ui::hex(0xe85d75), 65, true);
  for (float angle : {45.0f, -45.0f}) {
    auto& bar = ui::node(w, o, "Bar", {0.5f, 0.5f}, {0, 0}, {84, 20});
    ui::image(bar, ui::hex(0xffffff), 10);
    bar.transform().setLocalEulerAngles(engine::vec3(0, 0, angle));
  }
  MarkBackKey(o);
  return button(o);
}

// Covers the slot with a captioned tile and gives the node back through out, so the caller can
// pass it on in the slot's Parts.
void comingSoonMark(engine::World& w, GameObject& slot, GameObject*& out) {
  auto& soon = ui::fill(w, slot, "ComingSoon", 8);
  ui::image(soon, ui::hex(0xd6d9e8), 22);
  ui::captioned(ui::text(ui::fill(w, soon, "Label", 6), "", 34, ui::hex(0x7a7f9c)), "coming_soon");
  out = &soon;
}

// Builds one slot around pos, measured from the grid's top left corner. The layers are added from
// back to front: highlight, tile, icon, locked cover, selected tick, coming soon cover. The parts
// must be complete before Connect, which is why the button is made near the end.
ShopSelection& shopSlot(engine::World& w, GameObject& grid, int index, vec2 pos, float side,
                        engine::RenderTargetId eggPicture) {
  auto& slot = ui::node(w, grid, "Slot" + std::to_string(index), {0, 1}, pos, {side, side});
  auto& sel = slot.addComponent<ShopSelection>();
  ui::image(slot, ui::hex(0xffffff), 26, true);
  ShopSelection::Parts p;
  // The negative margin makes this larger than the slot by 10 on each side, so it shows as a rim
  // around the tile.
  auto& highlight = ui::fill(w, slot, "Highlight", -10);
  ui::image(highlight, ui::hex(0xffe14d), 34);
  p.highlight = &highlight;
  auto& tile = ui::fill(w, slot, "Tile", 8);
  ui::image(tile, ui::hex(0xeaf6ff), 20);
  auto& icon = ui::fill(w, slot, "Icon", 10);
  // The icon node is inset by 10 on each side, so its shapes are sized to the side less 20: 140
  // for a slot of 160.
  p.picture.Build(w, icon, {side - 20, side - 20});
  p.icon = &icon;
  auto& locked = ui::fill(w, slot, "Locked", 8);
  ui::image(locked, ui::hex(0x50557a), 20);
  padlock(w, locked, side);
  p.locked = &locked;
  auto& selected = ui::node(w, slot, "Selected", {1, 0}, {-30, 30}, {52, 52});
  ui::image(selected, ui::hex(0x4caf50), 26);
  ui::text(ui::fill(w, selected, "Tick"), "v", 40, ui::hex(0xffffff), 2, ui::hex(0x1b5e20));
  p.selected = &selected;
  comingSoonMark(w, slot, p.comingSoon);
  p.button = &button(slot);
  p.eggPicture = eggPicture;
  sel.Connect(p);
  return sel;
}

// Returns the button for the caller to wire and sets marker to the overlay that shows the tab as
// selected. The label is added after that overlay so that it stays readable on top of it. With x
// at -210 and 210 and a width of 400, the two tabs leave a gap of 20 between them.
engine::Button& tabButton(engine::World& w, GameObject& parent, const char* name, const char* caption, float x,
                          GameObject*& marker) {
  auto& tab = ui::node(w, parent, name, {0.5f, 1}, {x, -330}, {400, 130});
  ui::image(tab, ui::hex(0xb3d4f5), 40, true);
  auto& on = ui::fill(w, tab, "Selected");
  ui::image(on, ui::hex(0xffb347), 40);
  marker = &on;
  ui::captioned(ui::text(ui::fill(w, tab, "Label"), "", 60, ui::hex(0xffffff), 5, ui::hex(kInk)), caption);
  return button(tab);
}

// Does nothing without a current render world or its renderer, so the screen can also be built
// where nothing is drawn.
void drawRenderIcons() {
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && rw->renderer())
    RegisterBattleTextIcons(*rw->renderer());
}

}  // namespace

// The grid sizes must be settled first, because the board, the rows and the slots are all derived
// from them. Show() on the returned screen is what makes it visible.
ShopScreen& BuildShopScreen(engine::World& w, GameObject* parent, ShopScreenOptions options) {
  drawRenderIcons();
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  auto& canvas = ui::canvas(w, "ShopHUD", options.sortingOrder, parent);
  auto& root = ui::fill(w, canvas, "ShopScreen");
  auto& screen = root.addComponent<ShopScreen>();
  ui::image(root, ui::hex(0x8fd3ff), 0, true);  // swallows touches meant for the world behind

  ShopScreen::Parts p;
  p.grid = options.gridFromContent ? LoadShopGridSizes(cfg) : options.grid;
  p.rng = options.rng;
  p.showReward = std::move(options.showReward);
  p.advertShowing = std::move(options.advertShowing);

  auto& header = ui::node(w, root, "Header", {0.5f, 1}, {0, -120}, {1000, 160});
  ui::captioned(ui::text(header, "", 96, ui::hex(0xffffff), 7, ui::hex(kInk)), "shop_title");
  engine::Ref<ShopScreen> self(&screen);
  // The screen closes before the caller's back callback runs, and that callback runs even if the
  // screen no longer exists.
  closeButton(w, root, {1, 1}, {-100, -120}).onClick.add([self, back = options.onBack] {
    if (auto* s = self.get()) s->OnClick_HomeScreen();
    if (back) back();
  });
  auto& money = ui::node(w, root, "Money", {0, 1}, {210, -120}, {300, 100});
  ui::image(money, ui::hex(0x000000, 0.25f), 50);
  auto& coin = ui::node(w, money, "Coin", {0, 0.5f}, {50, 0}, {76, 76});
  ui::image(coin, ui::hex(0xffc629), 38);
  ui::image(ui::node(w, coin, "Rim", {0.5f, 0.5f}, {0, 0}, {48, 48}), ui::hex(0xffe07a), 24);
  p.coinText = &ui::text(ui::node(w, money, "Count", {0.6f, 0.5f}, {0, 0}, {200, 90}), "0", 56, ui::hex(0xffffff), 4,
                         ui::hex(kInk));

  tabButton(w, root, "SkinTab", "shop_skins", -210, p.skinSelected).onClick.add([self] {
    if (auto* s = self.get()) s->OnSelect_Skin();
  });
  tabButton(w, root, "EggsTab", "shop_eggs", 210, p.eggsSelected).onClick.add([self] {
    if (auto* s = self.get()) s->OnSelect_Eggs();
  });

  // The grid: five columns from the top left of a board under the tabs, above the
  // buy buttons, which stay clear of the advert banner at the bottom.
  constexpr int kColumns = 5;
  constexpr float kSide = 160.0f, kGap = 16.0f;
  // Enough slots are built for the larger tab, and the tabs share them. At least one is built, so
  // the board keeps a row even when both tabs are empty.
  const int slots = std::max(1, p.grid.MostSlots());
  // Division rounded up: 12 slots give (12 + 4) / 5 = 3 rows.
  const int rows = (slots + kColumns - 1) / kColumns;
  const float width = kColumns * kSide + (kColumns - 1) * kGap;
  // The position is the board's centre, so half its height is subtracted to hold the top edge at
  // 430 below the anchor however many rows there are. Three rows make it 3 * 176 + 40 = 568 high,
  // with its centre at -430 - 284 = -714.
  auto& board = ui::node(w, root, "Board", {0.5f, 1}, {0, -430 - (rows * (kSide + kGap) + 40) / 2},
                         {width + 60, rows * (kSide + kGap) + 40});
  ui::image(board, ui::hex(0x5fa8e8), 40);
  auto& grid = ui::fill(w, board, "Grid", 30);
  // The slots show the game's icons of skins and eggs (drawn once at load for every
  // screen); without a renderer a slot draws its own shapes.
  for (int i = 0; i < slots; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    // Centre of the slot, with y running downwards as negative. Slot 7 is column 2, row 1, which
    // puts it at x = 2 * 176 + 80 = 432 and y = -(176 + 80) + 10 = -246.
    const vec2 at(col * (kSide + kGap) + kSide / 2, -(row * (kSide + kGap) + kSide / 2) + 10);
    p.selections.push_back(&shopSlot(w, grid, i, at, kSide, engine::RenderTargetId{}));
  }

  auto& btns = ui::node(w, root, "Buttons", {0.5f, 0}, {0, 300}, {1000, 190});
  p.btns = &btns;
  auto& buy = ui::node(w, btns, "BuyButton", {0.5f, 0.5f}, {-240, 0}, {440, 170});
  ui::image(buy, ui::hex(0x4caf50), 70, true);
  p.priceText = &ui::text(ui::fill(w, buy, "Price"), "", 64, ui::hex(0xffffff), 5, ui::hex(0x1b5e20));
  p.buyBtn = &button(buy);
  p.buyBtn->onClick.add([self] {
    if (auto* s = self.get()) s->OnClick_Buy();
  });
  auto& ad = ui::node(w, btns, "AdsBuyButton", {0.5f, 0.5f}, {240, 0}, {440, 170});
  ui::image(ad, ui::hex(0xff9a3c), 70, true);
  // A play mark (the advert) beside the word.
  auto& play = ui::node(w, ad, "Play", {0, 0.5f}, {80, 0}, {84, 84});
  ui::image(play, ui::hex(0xffffff), 20);
  ui::text(ui::fill(w, play, "Mark"), ">", 60, ui::hex(0xff9a3c));
  ui::captioned(ui::text(ui::node(w, ad, "Label", {0.6f, 0.5f}, {0, 0}, {300, 150}), "", 60, ui::hex(0xffffff), 5,
                         ui::hex(0x8a4a00)),
                "shop_free");
  p.adsBuyBtn = &button(ad);
  p.adsBuyBtn->onClick.add([self] {
    if (auto* s = self.get()) s->OnClick_AdsBuy();
  });

  // p is moved from here, so the grid sizes and widget pointers have to be read before this line.
  screen.Connect(std::move(p));
  root.setActive(false);
  return screen;
}

// Builds a panel that rests on the bottom edge and has a hidden position below it. The slot count
// comes from the options, or from the number of follower pets when the options give none.
PetSelectPanel& BuildPetSelectPanel(engine::World& w, GameObject* parent, PetSelectOptions options) {
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  auto& canvas = ui::canvas(w, "PetSelectHUD", options.sortingOrder, parent);
  auto& root = ui::fill(w, canvas, "PetSelectPanel");
  auto& panelComponent = root.addComponent<PetSelectPanel>();

  const int followers = static_cast<int>(cfg.GetAllPetFollowIndex().size());
  // At least one slot is kept, so a catalogue without follower pets still gives a panel with one
  // row.
  const int slots = std::max(1, options.slots > 0 ? options.slots : followers);
  constexpr int kColumns = 4;
  constexpr float kSide = 210.0f, kGap = 22.0f;
  const int rows = (slots + kColumns - 1) / kColumns;
  // 300 is the room for the title above the grid and the margin below it. Six pets make two rows
  // and a height of 300 + 2 * 232 = 764.
  const float height = 300 + rows * (kSide + kGap);
  const float width = kColumns * kSide + (kColumns - 1) * kGap + 80;

  PetSelectPanel::Parts p;
  auto& slide = ui::node(w, root, "Panel", {0.5f, 0}, {0, 0}, {width, height});
  auto& slideNode = *slide.getComponent<engine::RectNode>();
  // With the pivot on the bottom edge, the show and hide positions give where that edge goes,
  // whatever the height.
  slideNode.pivot = vec2(0.5f, 0.0f);
  p.panel = &slideNode;
  p.showPosition = vec2(0, 40);
  // Puts the top edge 40 below the bottom of the root. At a height of 764 the bottom edge goes to
  // -804 and the top to -40, so nothing of the panel shows.
  p.hidePosition = vec2(0, -height - 40);
  ui::image(slide, ui::hex(0xfff4e0), 50, true);
  ui::captioned(ui::text(ui::node(w, slide, "Title", {0.5f, 1}, {0, -90}, {width - 260, 120}), "", 72,
                         ui::hex(0xffffff), 6, ui::hex(kInk)),
                "pet_select_title");
  engine::Ref<PetSelectPanel> self(&panelComponent);
  closeButton(w, slide, {1, 1}, {-90, -90}).onClick.add([self, back = options.onBack] {
    if (auto* s = self.get()) s->Hide();
    if (back) back();
  });
  // Starts 200 below the panel's top, under the title. Two rows are 464 high, so the centre is at
  // -200 - 232 = -432 and 100 is left below.
  auto& grid = ui::node(w, slide, "Grid", {0.5f, 1}, {0, -200 - (rows * (kSide + kGap)) / 2},
                        {width - 80, rows * (kSide + kGap)});
  for (int i = 0; i < slots; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    // Slot 5 is column 1, row 1, so its centre is at x = 232 + 105 = 337 and y = -337.
    auto& slot = ui::node(w, grid, "Slot" + std::to_string(i), {0, 1},
                          {col * (kSide + kGap) + kSide / 2, -(row * (kSide + kGap) + kSide / 2)}, {kSide, kSide});
    auto& sel = slot.addComponent<PetSelection>();
    PetSelection::Parts sp;
    // The slot's pictures, covers and button all hang under this one node, so switching it off
    // hides them together.
    auto& holder = ui::fill(w, slot, "Holder");
    sp.selectionHolder = &holder;
    ui::image(holder, ui::hex(0xffffff), 30, true);
    auto& icon = ui::fill(w, holder, "Icon", 12);
    sp.icon = &ui::image(icon, ui::hex(0xffb347), 24);
    sp.initial = &ui::text(ui::fill(w, icon, "Initial"), "", 90, ui::hex(0xffffff), 6, ui::hex(kInk));
    auto& locked = ui::fill(w, holder, "Locked", 12);
    ui::image(locked, ui::hex(0x50557a), 24);
    padlock(w, locked, kSide);
    sp.locked = &locked;
    auto& selected = ui::fill(w, holder, "Selected", -6);
    ui::image(selected, ui::hex(0x4caf50, 0.35f), 34);
    ui::image(ui::node(w, selected, "Tick", {1, 0}, {-34, 34}, {56, 56}), ui::hex(0x4caf50), 28);
    sp.selected = &selected;
    comingSoonMark(w, holder, sp.comingSoon);
    sp.button = &button(holder);
    sel.Connect(sp);
    p.selections.push_back(&sel);
  }

  // Fully transparent, but it takes touches. It is added after the panel and covers the whole
  // root, so while active it keeps presses from reaching the slots and the close button.
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  p.blockPanel = &block;
  block.setActive(false);
  p.petFollowNest = std::move(options.petFollowNest);
  panelComponent.Connect(std::move(p));
  // Switched off last, once the panel has its parts, so the first activation finds it connected.
  root.setActive(false);
  return panelComponent;
}

}  // namespace petloom
