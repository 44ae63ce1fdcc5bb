/*
 * Assembles two popups from shared helpers: shell makes the backdrop, panel, ribbon and touch
 * blocker, picture makes the round portrait, and button makes a captioned or plainly labelled
 * button. For each popup the widgets come first, then the popup component is added to the shell's
 * root and handed pointers to them, and last the root is switched off. The returned struct only
 * carries plain pointers to the two popup components and owns nothing.
 */
#include "game/endgame/nest_popups_setup.h"

#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_text_icons.h"
#include "game/endgame/egg_unlock_popup.h"
#include "game/endgame/instant_upgrade_popup.h"
#include "game/endgame/nest_pet_portrait.h"
#include "game/meta/key_target.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;

// The parts of a popup that are needed after the shell is built: root carries the component and is
// what gets hidden, panel holds the widgets, and backdrop and block are wired up only by the egg
// popup.
struct Shell {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  engine::Image* backdrop = nullptr;
  GameObject* block = nullptr;
};

// `blocking`: the backdrop takes the touches around the panel.
Shell shell(engine::World& w, GameObject& canvas, const char* name, const char* titleCaption, float backdropAlpha,
            bool blocking) {
  Shell s;
  auto& root = ui::fill(w, canvas, name);
  s.root = &root;
  // Alpha and touch blocking are independent: the egg popup passes 0.0 and true, so its backdrop
  // starts invisible yet takes touches, while the instant upgrade passes 0.3 and false.
  s.backdrop = &ui::image(ui::fill(w, root, "Background"), ui::hex(0x000000, backdropAlpha), 0, blocking);
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.55f}, {0, 0}, {820, 920});
  ui::image(panel, ui::hex(0xffffff, 0.97f), 60);
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, -20}, {540, 150});
  ui::image(ribbon, ui::hex(0x7e57c2), 60);
  ui::captioned(ui::text(ui::fill(w, ribbon, "Title"), "", 64, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c)), titleCaption);
  s.panel = &panel;
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  block.setActive(false);
  s.block = &block;
  return s;
}

engine::Button& button(engine::World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                       Color color, const char* caption, const char* label, float textSize) {
  auto& o = ui::node(w, parent, name, anchor, pos, size);
  // The corner radius follows the height: a button 150 high gets 67.5, a little short of the 75
  // that would make its ends half circles.
  ui::image(o, color, size.y * 0.45f, true);
  auto& text = ui::text(ui::fill(w, o, "Label"), label, textSize, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c));
  // A null caption leaves the literal label in place, as the close buttons do with "X"; the
  // captioned buttons pass an empty label instead.
  if (caption) ui::captioned(text, caption);
  return o.addComponent<engine::Button>();
}

// The picture of a pet inside a round frame; `outline` (when asked) is the ring around it.
NestPetPortrait& picture(engine::World& w, GameObject& root, GameObject& panel, engine::Image** outline) {
  // Each corner radius is half its box's side (235 of 470, 205 of 410, 190 of 380), which turns
  // the rounded boxes into circles, so a new size needs a new radius too. The frame leaves a band
  // of 30 units of the ring visible around it: (470 - 410) / 2.
  auto& ring = ui::node(w, panel, "Outline", {0.5f, 0.6f}, {0, 0}, {470, 470});
  // With a null outline the ring node stays an undrawn box that only positions the frame;
  // otherwise the radial fill starts full at 1.0 and its address goes back to the caller.
  if (outline) {
    ui::image(ui::fill(w, ring, "Track"), ui::hex(0xede7f6), 235);
    auto& fill = ui::image(ui::fill(w, ring, "Fill"), ui::hex(0xffb300), 235);
    fill.fill = engine::FillMethod::Radial;
    fill.fillAmount = 1.0f;
    *outline = &fill;
  }
  auto& frame = ui::node(w, ring, "Frame", {0.5f, 0.5f}, {0, 0}, {410, 410});
  ui::image(frame, ui::hex(0xffffff), 205);
  auto& disc = ui::node(w, frame, "DragonImage", {0.5f, 0.5f}, {0, 0}, {380, 380});
  auto& image = ui::image(disc, ui::hex(0xe3f2ff), 190);
  auto& letter = ui::text(ui::fill(w, disc, "Letter"), "", 180, ui::hex(0xffffff), 8, ui::hex(0x3b2a5c));
  auto& portrait = root.addComponent<NestPetPortrait>();
  portrait.Build(image, letter);
  return portrait;
}

}  // namespace

NestPopups BuildNestPopups(engine::World& w, GameObject& canvas) {
  // Both the render world and its renderer may be absent; the popups are then still built, only
  // without registering the icons.
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && rw->renderer())
    RegisterBattleTextIcons(*rw->renderer());
  NestPopups out;

  // The instant upgrade: an offer over the land that the player may walk away from, so
  // its backdrop is light and lets the stick below the panel take touches.
  Shell in = shell(w, canvas, "InstantUpgradePopup", "nest_instant_title", 0.3f, false);
  engine::Image* outline = nullptr;
  NestPetPortrait& pet = picture(w, *in.root, *in.panel, &outline);
  // Both texts fill the same row node, so showing words in both at once would draw one over the
  // other.
  auto& row = ui::node(w, *in.panel, "GainRow", {0.5f, 0.3f}, {0, 0}, {700, 120});
  auto& health = ui::text(ui::fill(w, row, "HealthText"), "", 96, ui::hex(0xe53950), 6, ui::hex(0xffffff));
  auto& attack = ui::text(ui::fill(w, row, "AttackText"), "", 96, ui::hex(0xf08c00), 6, ui::hex(0xffffff));
  engine::Button& upgrade = button(w, *in.panel, "ButtonUpgrade", {0.5f, 0.12f}, {0, 0}, {480, 150},
                                   ui::hex(0x4caf50), "land_free_ad", "", 62);
  engine::Button& closeInstant =
      button(w, *in.panel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110}, ui::hex(0xe85d75), nullptr, "X", 60);
  MarkBackKey(closeInstant.gameObject());
  auto& instant = in.root->addComponent<InstantUpgradePopup>();
  // The list is positional and has attack before health, the reverse of the order they are built
  // in. Both are text pointers, so swapping them would still compile.
  instant.Connect({in.panel, outline, &attack, &health, &pet, &upgrade, &closeInstant});
  in.root->setActive(false);
  out.instantUpgradePopup = &instant;

  // The egg: a confirmation like the shops' popups.
  Shell eg = shell(w, canvas, "EggUnlockPopup", "nest_egg_title", 0.0f, true);
  NestPetPortrait& egg = picture(w, *eg.root, *eg.panel, nullptr);
  engine::Button& unlock = button(w, *eg.panel, "ButtonUnlock", {0.5f, 0.14f}, {0, 0}, {480, 160},
                                  ui::hex(0x4caf50), "land_free_ad", "", 62);
  engine::Button& closeEgg =
      button(w, *eg.panel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110}, ui::hex(0xe85d75), nullptr, "X", 60);
  MarkBackKey(closeEgg.gameObject());
  auto& eggPopup = eg.root->addComponent<EggUnlockPopup>();
  eggPopup.background.reset(eg.backdrop);
  eggPopup.popupPanel.reset(eg.panel);
  eggPopup.blockPanel.reset(eg.block);
  eggPopup.ConnectButtons({&unlock, &closeEgg});
  eggPopup.Connect({&egg});
  eg.root->setActive(false);
  out.eggUnlockPopup = &eggPopup;
  return out;
}

}  // namespace petloom
