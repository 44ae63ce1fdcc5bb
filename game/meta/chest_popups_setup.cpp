/*
 * Builds the chest reward popup and the collected-item popup as node trees under a canvas. shell()
 * makes the frame they share and fills in the BasePopup links; the two popup builders then add
 * their content to its panel, gather pointers to the parts and hand them over through Connect().
 * Each root is deactivated last, and BasePopup::Show() activates it again. The chest and key
 * counts come from the settings, and the chest panel grows with its rows.
 */
#include "game/meta/chest_popups_setup.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/endgame/nest_pet_portrait.h"
#include "game/meta/box_item.h"
#include "game/meta/chest_reward_popup.h"
#include "game/meta/key_target.h"
#include "game/meta/reward_icons.h"
#include "game/meta/skin_collected_popup.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;

constexpr int kColumns = 3;
constexpr float kCell = 250.0f;

// Carries the two nodes a builder needs after shell() returns: the root, to deactivate it at the
// end, and the panel, to put content on.
struct Shell {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
};

template <class Popup>
Popup& shell(engine::World& w, GameObject& canvas, const char* name, const char* titleCaption, vec2 size,
             Shell& out) {
  auto& root = ui::fill(w, canvas, name);
  // The popup component sits on the root because BasePopup shows and hides the object it is on.
  auto& popup = root.addComponent<Popup>();
  // Starts fully transparent, since Show() fades it in, yet it still takes presses.
  popup.background.reset(&ui::image(ui::fill(w, root, "Background"), ui::hex(0x000000, 0.0f), 0, true));
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.5f}, {0, 0}, size);
  ui::image(panel, ui::hex(0xffffff, 0.97f), 60);
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, -20}, {600, 150});
  ui::image(ribbon, ui::hex(0x7e57c2), 60);
  ui::captioned(ui::text(ui::fill(w, ribbon, "Title"), "", 64, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c)), titleCaption);
  // This is the node that the open and close motion scales, so the ribbon and all content placed
  // under the panel move with it.
  popup.popupPanel.reset(&panel);
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  // Off until Show() or Close() turns it on for the length of the motion.
  block.setActive(false);
  popup.blockPanel.reset(&block);
  out.root = &root;
  out.panel = &panel;
  return popup;
}

// A caption is a localization key and replaces the fixed label; with a null caption the label
// stays as given, as for the "X" button. Corners are rounded by 0.45 of the height, so 67.5 for a
// height of 150.
engine::Button& button(engine::World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                       Color color, const char* caption, const char* label, float textSize) {
  auto& o = ui::node(w, parent, name, anchor, pos, size);
  ui::image(o, color, size.y * 0.45f, true);
  auto& text = ui::text(ui::fill(w, o, "Label"), label, textSize, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c));
  if (caption) ui::captioned(text, caption);
  return o.addComponent<engine::Button>();
}

// The advert marker in the corner of a button paid with an advert: a small screen
// with a play mark, drawn, so it reads the same in every language.
void advertTag(engine::World& w, GameObject& button) {
  auto& tag = ui::node(w, button, "AdTag", {0.0f, 1.0f}, {30, -10}, {96, 68});
  ui::image(tag, ui::hex(0xffb300), 16);
  ui::image(ui::node(w, tag, "Screen", {0.5f, 0.5f}, {0, 0}, {72, 46}), ui::hex(0xffffff), 10);
  // The bars sit at x = -6, 1 and 8 with heights 30, 21 and 12. They are 8 wide on a step of 7, so
  // they overlap by 1 and leave no gaps.
  for (int i = 0; i < 3; ++i)  // a play mark as three narrowing bars
    ui::image(ui::node(w, tag, "Play", {0.5f, 0.5f}, {-6.0f + 7.0f * static_cast<float>(i), 0},
                       {8, 30.0f - 9.0f * static_cast<float>(i)}),
              ui::hex(0xef6c00), 3);
}

// A pet picture for the popup: the disc, the fallback initial and the portrait that draws it.
engine::Image& petPicture(engine::World& w, GameObject& root, GameObject& parent, NestPetPortrait*& portraitOut) {
  auto& disc = ui::fill(w, parent, "PetImage");
  auto& image = ui::image(disc, ui::hex(0xe3f2ff), 120);
  auto& letter = ui::text(ui::fill(w, disc, "Letter"), "", 110, ui::hex(0xffffff), 6, ui::hex(0x3b2a5c));
  // The portrait component goes on the popup root, while the image and letter it works with sit
  // deeper in the tree.
  auto& portrait = root.addComponent<NestPetPortrait>();
  portrait.Build(image, letter);
  portraitOut = &portrait;
  return image;
}

// Builds one cell: a press area over its full size, then the burst, the chest and the face in that
// order, which keeps the burst behind the face. The BoxItem is added last, once all the parts it
// links to exist.
BoxItem& chest(engine::World& w, GameObject& grid, int index, vec2 at) {
  auto& cell = ui::node(w, grid, "BoxItem" + std::to_string(index), {0.5f, 1.0f}, at, {kCell, kCell});
  ui::image(cell, ui::hex(0xffffff, 0.0f), 0, true);  // the press area
  auto& pressed = cell.addComponent<engine::Button>();

  auto& burst = ui::node(w, cell, "OpenParticles", {0.5f, 0.55f}, {0, 0}, {230, 230});
  ui::image(burst, ui::hex(0xfff59d, 0.7f), 115);

  auto& chestNode = ui::node(w, cell, "ChestImage", {0.5f, 0.5f}, {0, 0}, {210, 210});
  auto& look = chestNode.addComponent<ChestLook>();
  look.Build(w);

  auto& face = ui::fill(w, cell, "Reward");
  auto& group = face.addComponent<engine::CanvasGroup>();
  // The coin, the pet picture and the item icon share one spot, because BoxItem::ShowFace() shows
  // one of them at a time.
  auto& coin = ui::node(w, face, "Money", {0.5f, 0.62f}, {0, 0}, {130, 130});
  BuildCoinIcon(w, coin);
  auto& petNode = ui::node(w, face, "Icon", {0.5f, 0.62f}, {0, 0}, {150, 150});
  auto& petImage = ui::image(petNode, ui::hex(0xe3f2ff), 75);
  auto& itemNode = ui::node(w, face, "ItemIcon", {0.5f, 0.62f}, {0, 0}, {150, 150});
  auto& itemIcon = itemNode.addComponent<AttachItemIcon>();
  itemIcon.Build(w);
  auto& caption = ui::text(ui::node(w, face, "RewardText", {0.5f, 0.14f}, {0, 0}, {250, 90}), "", 40,
                           ui::hex(0xffffff), 5, ui::hex(0x5d3a00));
  caption.wrap = true;  // "New pet!" runs long in some languages

  auto& box = cell.addComponent<BoxItem>();
  BoxItem::Links l;
  l.rewardGO = &face;
  l.prizeGroup = &group;
  l.chestImage = &look;
  l.iconImage = &petImage;
  l.money = &coin;
  l.itemIcon = &itemIcon;
  l.rewardText = &caption;
  l.openParticles = &burst;
  l.button = &pressed;
  box.Connect(l);
  return box;
}

ChestRewardPopup& chestPopup(engine::World& w, GameObject& canvas, const ChestSettings& settings) {
  // Rounds up to whole rows: 7 chests give (7 + 2) / 3 = 3 rows, so the grid is 750 high and the
  // panel 1650.
  const int rows = (settings.chests + kColumns - 1) / kColumns;
  const float gridHeight = static_cast<float>(rows) * kCell;
  const vec2 size{980.0f, 900.0f + gridHeight};
  Shell s;
  auto& popup = shell<ChestRewardPopup>(w, canvas, "ChestRewardPopup", "chest_title", size, s);
  ChestRewardPopup::Links l;

  // The best reward, under the ribbon.
  auto& holder = ui::node(w, *s.panel, "BestRewardHolder", {0.5f, 1.0f}, {0, -330}, {800, 260});
  ui::image(holder, ui::hex(0xfff3e0), 50);
  ui::captioned(ui::text(ui::node(w, holder, "Label", {0.34f, 0.5f}, {0, 0}, {500, 200}), "", 46, ui::hex(0xef6c00),
                         4, ui::hex(0xffffff)),
                "chest_best_reward");
  auto& frame = ui::node(w, holder, "Frame", {0.82f, 0.5f}, {0, 0}, {220, 220});
  ui::image(frame, ui::hex(0xffffff), 110);
  auto& pictureNode = ui::node(w, frame, "Picture", {0.5f, 0.5f}, {0, 0}, {200, 200});
  l.bestRewardImage = &petPicture(w, *s.root, pictureNode, l.bestRewardPortrait);
  auto& itemNode = ui::node(w, frame, "BestItem", {0.5f, 0.5f}, {0, 0}, {180, 180});
  auto& bestItem = itemNode.addComponent<AttachItemIcon>();
  bestItem.Build(w);
  l.bestRewardItem = &bestItem;
  l.bestRewardHolder = &holder;

  // The chests, in rows of three.
  auto& grid = ui::node(w, *s.panel, "Items", {0.5f, 1.0f}, {0, -480 - gridHeight * 0.5f}, {kCell * kColumns, gridHeight});
  for (int i = 0; i < settings.chests; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    // The 1.0 is half of kColumns - 1 and must change with it. Chest 5 is in column 2, row 1, so
    // it lands at x = 250, y = -375.
    const vec2 at{(static_cast<float>(col) - 1.0f) * kCell, -kCell * 0.5f - static_cast<float>(row) * kCell};
    // Added in index order, so a position in items matches the number in the node's name.
    l.items.push_back(&chest(w, grid, i, at));
  }

  // The keys under the chests.
  auto& keyRow = ui::node(w, *s.panel, "KeyHolder", {0.5f, 0.0f}, {0, 290}, {700, 130});
  const float keyStep = 150.0f;
  for (int k = 0; k < settings.keySlots; ++k) {
    // Centres the row for any slot count: three keys stand at -150, 0 and 150, four at -225, -75,
    // 75 and 225.
    const float x = (static_cast<float>(k) - 0.5f * static_cast<float>(settings.keySlots - 1)) * keyStep;
    auto& key = ui::node(w, keyRow, "Key" + std::to_string(k), {0.5f, 0.5f}, {x, 0}, {130, 130});
    auto& icon = key.addComponent<KeySlotIcon>();
    icon.Build(w);
    l.keys.push_back(&icon);
  }
  l.keyHolder = &keyRow;

  // Takes the same place as the key row, 290 above the panel's bottom, so the two overlap if both
  // are active. The close button below likewise overlaps both this button and the no-thanks
  // button.
  auto& buy = button(w, *s.panel, "BuyKeyButton", {0.5f, 0.0f}, {0, 290}, {520, 150}, ui::hex(0x4caf50),
                     "chest_get_keys", "", 62);
  advertTag(w, buy.gameObject());
  l.buyKeyButton = &buy;
  l.noTksButton = &button(w, *s.panel, "NoThanksButton", {0.5f, 0.0f}, {0, 120}, {420, 110}, ui::hex(0x9e9e9e),
                          "chest_no_thanks", "", 50);
  l.closeButton =
      &button(w, *s.panel, "CloseButton", {0.5f, 0.0f}, {0, 200}, {480, 150}, ui::hex(0x42a5f5), "land_ok", "", 62);
  MarkBackKey(l.noTksButton->gameObject());
  MarkBackKey(l.closeButton->gameObject());
  popup.Connect(l);
  // Hidden only after Connect(), when the tree is complete.
  s.root->setActive(false);
  return popup;
}

SkinCollectedPopup& collectedPopup(engine::World& w, GameObject& canvas) {
  Shell s;
  auto& popup = shell<SkinCollectedPopup>(w, canvas, "SkinCollectedPopup", "skin_collected_title", {820, 860}, s);
  auto& frame = ui::node(w, *s.panel, "Frame", {0.5f, 0.58f}, {0, 0}, {380, 380});
  ui::image(frame, ui::hex(0xede7f6), 190);
  auto& iconNode = ui::node(w, frame, "Icon", {0.5f, 0.5f}, {0, 0}, {300, 300});
  auto& icon = iconNode.addComponent<AttachItemIcon>();
  icon.Build(w);
  auto& ads = button(w, *s.panel, "AdsButton", {0.5f, 0.15f}, {0, 0}, {480, 150}, ui::hex(0x4caf50),
                     "skin_collected_get", "", 62);
  advertTag(w, ads.gameObject());
  auto& close =
      button(w, *s.panel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110}, ui::hex(0xe85d75), nullptr, "X", 60);
  MarkBackKey(close.gameObject());
  // The order matters: the advert and close buttons are both Button pointers, so swapping them
  // would still compile.
  popup.Connect({&icon, &ads, &close});
  s.root->setActive(false);
  return popup;
}

}  // namespace

// Both popups come back built, connected and hidden. The result holds plain pointers to components
// on nodes under the canvas, so they are valid only as long as those nodes exist.
ChestPopups BuildChestPopups(engine::World& w, GameObject& canvas, const ChestSettings& settings) {
  ChestPopups out;
  out.chests = &chestPopup(w, canvas, settings);
  out.collected = &collectedPopup(w, canvas);
  return out;
}

}  // namespace petloom
