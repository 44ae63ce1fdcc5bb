/*
 * Puts together the purchase service and its dialog under one root object that outlives scene
 * changes. The dialog component owns the store, the manager is connected to that same store, and
 * the two buttons reach the dialog through a checked reference. The order matters: the dialog's
 * parts come first, then the component that takes them over, then the manager.
 */
#include "game/services/store_services_setup.h"

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/meta/key_target.h"
#include "game/scenes/ui_build.h"
#include "game/services/iap_manager.h"
#include "game/services/local_store.h"
#include "game/services/local_store_dialog.h"

namespace petloom {

namespace {

using engine::GameObject;

constexpr int kDialogSortingOrder = 490;  // above every screen and popup, under the advert cards
const engine::Color kInk = ui::hex(0x2b2140);

// The one shared reference behind LiveStoreDialog. It is created on first use and stays empty
// until BuildStoreServices fills it.
engine::Ref<LocalStoreDialog>& live() {
  static engine::Ref<LocalStoreDialog> dialog;
  return dialog;
}

// Both buttons are 340 wide and hang from the same anchor, so offsets of 190 and -190 leave a gap
// of 40 between them.
engine::Button& dialogButton(engine::World& w, GameObject& parent, const char* name, engine::vec2 pos,
                             unsigned rgb, const char* caption) {
  auto& o = ui::node(w, parent, name, {0.5f, 0.0f}, pos, {340, 140});
  ui::image(o, ui::hex(rgb), 62, true);
  ui::captioned(ui::text(ui::fill(w, o, "Label"), "", 58, ui::hex(0xffffff), 4, kInk), caption);
  return o.addComponent<engine::Button>();
}

}  // namespace

LocalStoreDialog* LiveStoreDialog() { return live().get(); }

IAPManager& BuildStoreServices(engine::World& w, const StoreServicesOptions& options) {
  // A later call returns here, so its options have no effect.
  if (IAPManager* running = IAPManager::Instance()) return *running;
  // A copy, since the store takes the settings over and the caller keeps its own.
  LocalStoreSettings settings = options.settings ? *options.settings : LocalStoreSettings::LoadShipped();

  auto& root = w.create("IAPManager");
  w.dontDestroyOnLoad(root);

  // The dialog: a dark backdrop that takes every touch, a card with the store's badge,
  // the product's title, what it gives, its price, and Buy / Cancel.
  auto& canvas = ui::canvas(w, "StoreDialog", kDialogSortingOrder, &root);
  auto& dialog = ui::fill(w, canvas, "Dialog");
  ui::image(dialog, ui::hex(0x000000, 0.72f), 0, true);
  auto& card = ui::node(w, dialog, "Card", {0.5f, 0.5f}, {0, 0}, {900, 900});
  ui::image(card, ui::hex(0xffffff), 56, true);
  auto& badge = ui::node(w, card, "Badge", {0.5f, 1.0f}, {0, -90}, {520, 100});
  ui::image(badge, ui::hex(0x3b7dd8), 50);
  ui::captioned(ui::text(ui::fill(w, badge, "Label"), "", 50, ui::hex(0xffffff)), "store_confirm_purchase");
  LocalStoreDialog::Parts parts;
  parts.title = &ui::text(ui::node(w, card, "Title", {0.5f, 1.0f}, {0, -230}, {820, 110}), "", 76, kInk);
  auto& gives = ui::text(ui::node(w, card, "Gives", {0.5f, 1.0f}, {0, -400}, {780, 210}), "", 44,
                         ui::hex(0x5b5070));
  gives.wrap = true;
  parts.gives = &gives;
  auto& priceRow = ui::node(w, card, "Price", {0.5f, 0.0f}, {0, 300}, {420, 110});
  ui::image(priceRow, ui::hex(0xfff3c4), 55);
  parts.price = &ui::text(ui::fill(w, priceRow, "Label"), "", 64, kInk);
  auto& buy = dialogButton(w, card, "BuyButton", {190, 120}, 0x43b05c, "store_buy");
  auto& cancel = dialogButton(w, card, "CancelButton", {-190, 120}, 0x9e93b8, "store_cancel");
  MarkBackKey(cancel.gameObject());
  parts.dialog = &dialog;
  parts.store = std::make_unique<LocalStore>(std::move(settings), options.canAsk);
  // Taken before `parts` is moved, which empties parts.store. The store itself stays at the same
  // address on the heap, so the pointer still holds for Connect below.
  LocalStore* store = parts.store.get();
  auto& view = root.addComponent<LocalStoreDialog>(std::move(parts));
  // Only the dialog node is hidden; the root that carries the components stays active.
  dialog.setActive(false);
  engine::Ref<LocalStoreDialog> self(&view);
  // The handlers hold a reference that is asked on each click, so a click after the dialog
  // component is gone does nothing.
  buy.onClick.add([self] { if (auto* v = self.get()) v->OnClick_Buy(); });
  cancel.onClick.add([self] { if (auto* v = self.get()) v->OnClick_Cancel(); });
  live() = self;

  auto& manager = root.addComponent<IAPManager>();
  manager.Connect(*store);
  return manager;
}

}  // namespace petloom
