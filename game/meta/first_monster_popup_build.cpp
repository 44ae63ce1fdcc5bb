/*
 * Lays out the first-pet popup in code and wires it to its component. The tree is made under an
 * inactive root, and the pieces the popup has to switch later are gathered in one Parts value as
 * they are created. That value is handed over once, at the end, after which clicks reach the popup
 * through a Ref that each handler checks first.
 */
#include "game/meta/first_monster_popup_build.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/meta/first_monster_autoplay.h"
#include "game/meta/game_icons.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;

constexpr unsigned kInk = 0x3b2a66;
constexpr float kCard = 280.0f, kGap = 36.0f;

}  // namespace

FirstMonsterPopup& BuildFirstMonsterPopup(engine::World& w, GameObject* parent, FirstMonsterPopupOptions options) {
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  auto& canvas = ui::canvas(w, "FirstMonsterHUD", options.sortingOrder, parent);
  auto& root = ui::fill(w, canvas, "FirstMonsterPopup");
  // Must precede addComponent: on an active root the popup could be enabled before Connect has
  // given it its markers and callbacks, and would point the camera during the build.
  root.setActive(false);  // shown by the main HUD, and only then pointing the camera
  auto& popup = root.addComponent<FirstMonsterPopup>();
  // Clear, but it takes the touches: the run cannot start behind the choice.
  ui::image(ui::fill(w, root, "Backdrop"), ui::hex(0x000000, 0.0f), 0, true);

  // The width is three cards, two gaps and 80 units of margin: 840 + 72 + 80 = 992, which leaves
  // 40 on each side of the row.
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.0f}, {0, 580}, {3 * kCard + 2 * kGap + 80, 760});  // clear of the banner
  ui::image(panel, ui::hex(0xfff4e0, 0.96f), 50);
  ui::captioned(ui::text(ui::node(w, panel, "Title", {0.5f, 1.0f}, {0, -70}, {960, 110}), "", 64, ui::hex(0xffffff), 6,
                         ui::hex(kInk)),
                "first_pet_title");

  FirstMonsterPopup::Parts p;
  std::array<engine::Button*, 3> cards{};
  engine::Ref<FirstMonsterPopup> self(&popup);
  for (int i = 0; i < 3; ++i) {
    // Centres the row on the middle card: x is -316, 0 and 316, so neighbouring 280-wide cards
    // stand 36 apart.
    const float x = (i - 1) * (kCard + kGap);
    auto& card = ui::node(w, panel, "Starter" + std::to_string(i), {0.5f, 0.5f}, {x, 30}, {kCard, kCard + 40});
    ui::image(card, ui::hex(0xffffff), 34, true);
    auto& selected = ui::fill(w, card, "Selected", -8);
    ui::image(selected, ui::hex(0x4caf50, 0.45f), 40);
    ui::image(ui::node(w, selected, "Tick", {1, 1}, {-30, -30}, {64, 64}), ui::hex(0x4caf50), 32);
    p.selecteds[static_cast<std::size_t>(i)] = &selected;
    auto& iconNode = ui::node(w, card, "Icon", {0.5f, 0.5f}, {0, 30}, {kCard - 50, kCard - 50});
    engine::Image& icon = ui::image(iconNode, ui::hex(0xffffff), 26);
    GameIcons::Show(icon, IconKind::Pet, i, 0);
    // A missing catalogue entry still gets a card, with an empty name, so the indexes of the cards
    // and their markers stay in step.
    const PetSO* pet = cfg.Pet(i);
    ui::text(ui::node(w, card, "Name", {0.5f, 0.0f}, {0, 36}, {kCard, 60}), pet ? pet->petName : "", 40,
             ui::hex(0xffffff), 4, ui::hex(kInk));
    // Has to be the same index that OnClick_Select treats as the advert card; moving the marker to
    // another card means changing both.
    if (i == 2) {
      auto& ads = ui::node(w, card, "Ads", {0.5f, 1.0f}, {0, -10}, {kCard - 20, 76});
      ui::image(ads, ui::hex(0xe85d75), 36);
      ui::captioned(ui::text(ui::fill(w, ads, "Text"), "", 36, ui::hex(0xffffff), 4, ui::hex(0x5c1a2a)),
                    "first_pet_watch_ad");
      p.ads = &ads;
    }
    auto& b = card.addComponent<engine::Button>();
    // The index is captured by value, so each card reports its own number after the loop has
    // ended.
    b.onClick.add([self, i] {
      if (auto* s = self.get()) s->OnClick_Select(i);
    });
    cards[static_cast<std::size_t>(i)] = &b;
  }

  auto& confirmNode = ui::node(w, panel, "Confirm", {0.5f, 0.0f}, {0, 110}, {420, 130});
  ui::image(confirmNode, ui::hex(0x4caf50), 60, true);
  ui::captioned(ui::text(ui::fill(w, confirmNode, "Label"), "", 60, ui::hex(0xffffff), 5, ui::hex(0x1f5a22)),
                "first_pet_confirm");
  auto& confirm = confirmNode.addComponent<engine::Button>();
  confirm.onClick.add([self] {
    if (auto* s = self.get()) s->OnClick_Confirm();
  });
  p.confirm = &confirm;
  p.confirmLook = &confirmNode.addComponent<engine::CanvasGroup>();
  p.startHint = options.startHint;
  p.petFollowNest = std::move(options.petFollowNest);
  p.showReward = std::move(options.showReward);
  // Moves the parts out, so every field must be filled by now.
  popup.Connect(std::move(p));

  // Sits on the canvas, which stays active, and not on the hidden root. It is given card 0, which
  // has no advert in front of it.
  if (options.bot)
    canvas.addComponent<FirstMonsterAutoplay>().Connect(popup, *cards[0], confirm, *options.bot);
  return popup;
}

}  // namespace petloom
