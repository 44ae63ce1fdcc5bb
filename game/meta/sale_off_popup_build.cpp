/*
 * Lays out the sale popup as a tree of nodes and wires it to SaleOffPopup. The visuals come first,
 * then the popup component on the root, then the buttons, whose handlers need that component.
 * Connect receives the two live texts together with the caller's clock and callbacks. At the end
 * only the root is switched off, not the canvas, so opening the popup has one node to bring back.
 */
#include "game/meta/sale_off_popup_build.h"

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/game_icons.h"
#include "game/meta/key_target.h"
#include "game/meta/sale_off_popup.h"
#include "game/scenes/ui_build.h"
#include "game/services/purchase_grants.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;

const engine::Color kInk = ui::hex(0x3b2a5c);

// A round frame with an icon inside and a small label under it.
void iconCard(engine::World& w, GameObject& parent, const char* name, vec2 pos, float side, IconKind kind, int id,
              const char* caption) {
  // The sizes follow from `side`: the 400 card gets an icon of 360 and a label 460 wide, the 230
  // cards 207 and 290.
  auto& frame = ui::node(w, parent, name, {0.5f, 1.0f}, pos, {side, side});
  ui::image(frame, ui::hex(0xf3ecff), side * 0.2f);
  auto& picture = ui::node(w, frame, "Icon", {0.5f, 0.5f}, {0, 0}, {side * 0.9f, side * 0.9f});
  GameIcons::Show(ui::image(picture, ui::hex(0xffffff)), kind, id);
  auto& label = ui::node(w, frame, "Label", {0.5f, 0.0f}, {0, -36}, {side + 60, 60});
  ui::captioned(ui::text(label, "", 38, kInk, 0), caption);
}

}  // namespace

SaleOffPopup& BuildSaleOffPopup(engine::World& w, GameObject* parent, SaleOffPopupOptions o) {
  auto& canvas = ui::canvas(w, "SaleOffCanvas", o.sortingOrder, parent);
  auto& root = ui::fill(w, canvas, "SaleOffPopup");
  auto& backdrop = ui::image(ui::fill(w, root, "Background"), ui::hex(0x000000, 0.7f), 0, true);
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.5f}, {0, 0}, {920, 1340});
  ui::image(ui::node(w, panel, "Shadow", {0.5f, 0.5f}, {0, -14}, {920, 1340}), ui::hex(0x000000, 0.25f), 60);
  ui::image(ui::fill(w, panel, "Card"), ui::hex(0xffffff, 0.98f), 60);
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, -20}, {640, 150});
  ui::image(ribbon, ui::hex(0xff6f61), 60);
  ui::captioned(ui::text(ui::fill(w, ribbon, "Title"), "", 68, ui::hex(0xffffff), 5, kInk), "sale_monster_pack");

  auto& clockRow = ui::node(w, panel, "Clock", {0.5f, 1.0f}, {0, -230}, {520, 90});
  ui::image(clockRow, ui::hex(0x3b2a5c), 45);
  // The timer and the price start empty and have no caption key, because SaleOffPopup writes them;
  // the title and the card labels are given a key instead.
  auto& timer = ui::text(ui::fill(w, clockRow, "Timer"), "", 56, ui::hex(0xffe14d));

  iconCard(w, panel, "Pet", {0, -330 - 200}, 400, IconKind::Pet, MonsterPack::PET_ID, "sale_new_pet");
  // The node names are fixed text, but the icons follow MonsterPack::ITEMS. The two cards stand
  // 400 apart, so their 290 wide labels keep 110 between them.
  iconCard(w, panel, "Item12", {-200, -935}, 230, IconKind::AttachItem, MonsterPack::ITEMS[0], "sale_attach_item");
  iconCard(w, panel, "Item6", {200, -935}, 230, IconKind::AttachItem, MonsterPack::ITEMS[1], "sale_attach_item");

  auto& buy = ui::node(w, panel, "BuyButton", {0.5f, 0.0f}, {0, 130}, {520, 160});
  ui::image(ui::node(w, buy, "Shade", {0.5f, 0.5f}, {0, -8}, {520, 160}), ui::hex(0x000000, 0.18f), 72);
  ui::image(buy, ui::hex(0x43b05c), 72, true);
  auto& price = ui::text(ui::fill(w, buy, "Price"), "", 66, ui::hex(0xffffff), 5, kInk);

  auto& close = ui::node(w, panel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110});
  ui::image(close, ui::hex(0xe85d75), 50, true);
  ui::text(ui::fill(w, close, "Label"), "X", 60, ui::hex(0xffffff), 5, kInk);
  MarkBackKey(close);

  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  block.setActive(false);

  auto& popup = root.addComponent<SaleOffPopup>();
  popup.background.reset(&backdrop);
  popup.popupPanel.reset(&panel);
  popup.blockPanel.reset(&block);
  // The handlers hold a Ref instead of a plain reference, so a press after the popup is gone finds
  // null and does nothing.
  engine::Ref<SaleOffPopup> self(&popup);
  buy.addComponent<engine::Button>([self] { if (auto* p = self.get()) p->OnClick_Buy(); });
  close.addComponent<engine::Button>([self] { if (auto* p = self.get()) p->OnClick_Close(); });
  SaleOffPopup::Parts parts;
  parts.timer = &timer;
  parts.price = &price;
  parts.clock = o.clock;
  // `o` was taken by value, so its callbacks can be moved on to the popup instead of copied.
  parts.buy = std::move(o.buy);
  parts.priceText = std::move(o.priceText);
  popup.Connect(std::move(parts));
  root.setActive(false);
  return popup;
}

}  // namespace petloom
