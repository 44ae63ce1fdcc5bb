/*
 * Builds the HUD's node tree in code and wires it to its controller. BuildMainHud registers the
 * coin template, puts the controller on the HUD canvas, then has the helpers make the money
 * counter, key panel, level strip, buttons and loading cover. Pointers to the finished pieces are
 * gathered in MainHUDController::Parts and handed over in one Connect call at the end. Clicks run
 * the other way, through callbacks that first check that the controller still exists. The flying
 * coins and the loading cover get canvases of their own under the scene parent, each with its own
 * sorting order.
 */
#include "game/meta/main_hud_setup.h"

#include <algorithm>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/core/fake_scene_loader.h"
#include "game/core/object_pools.h"
#include "game/core/pool_item.h"
#include "game/meta/hud_icons.h"
#include "game/meta/iap_button.h"
#include "game/meta/key_panel.h"
#include "game/meta/level_panel.h"
#include "game/meta/money_panel.h"
#include "game/meta/scale_on_enable.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::World;
using hud_icons::Glyph;

const Color kInk = ui::hex(0x2a2350);
constexpr float kButton = 150.0f;
// Size of a flying coin. The counter's own icon is drawn 10 units larger, at 88.
constexpr float kCoinIcon = 78.0f;

// What rowButton hands back. Both pointers are borrowed from the scene, and `dot` stays null
// unless a notice dot was asked for.
struct RowButton {
  GameObject* button = nullptr;
  GameObject* dot = nullptr;
};

// A round-cornered button with its glyph, its caption underneath and, if asked, a
// pulsing notice dot at its corner.
RowButton rowButton(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, Color base, Glyph glyph,
                    const char* caption, std::function<void()> onClick, bool withDot = false) {
  RowButton out;
  auto& b = ui::node(w, parent, name, anchor, pos, vec2(kButton));
  // Siblings draw in the order they are made, so the shadow has to come before the face. Its
  // offset of 8 units down leaves a strip visible along the lower edge.
  auto& shadow = ui::node(w, b, "Shadow", vec2(0.5f), vec2(0, -8), vec2(kButton));
  ui::image(shadow, ui::hex(0x000000, 0.25f), 42);
  auto& face = ui::fill(w, b, "Face");
  ui::image(face, base, 42, true);
  auto& shine = ui::node(w, face, "Shine", vec2(0.5f, 1.0f), vec2(0, -24), vec2(kButton - 28, 30));
  ui::image(shine, ui::hex(0xffffff, 0.22f), 15);
  auto& glyphNode = ui::node(w, face, "Glyph", vec2(0.5f), vec2(0, 10), vec2(100));
  hud_icons::DrawGlyph(w, glyphNode, glyph, base);
  auto& label = ui::node(w, b, "Label", vec2(0.5f, 0.0f), vec2(0, 20), vec2(230, 52));
  ui::captioned(ui::text(label, "", 36, ui::hex(0xffffff), 5, kInk), caption);
  b.addComponent<engine::Button>(std::move(onClick));
  out.button = &b;
  if (withDot) {
    // The white disc is 46 across. The core is inset by 5 on each side, leaving 36, hence its
    // radius of 18. ScaleOnEnable goes on the dot, so disc and core pulse together and the button
    // keeps its size.
    auto& dot = ui::node(w, b, "NoticeDot", vec2(1.0f, 1.0f), vec2(-14, -14), vec2(46));
    ui::image(dot, ui::hex(0xffffff), 23);
    auto& core = ui::fill(w, dot, "Core", 5);
    ui::image(core, ui::hex(0xf0353b), 18);
    dot.addComponent<ScaleOnEnable>();
    out.dot = &dot;
  }
  return out;
}

// Builds the pooled coin icon: a node of the coin's size drawn by the game.
GameObject& buildCoinIcon(World& w, GameObject* parent) {
  auto& o = w.create("Money", parent);
  // The object comes from w.create and not from ui::node, so its RectNode is added by hand, before
  // the coin is drawn into it.
  o.addComponent<engine::RectNode>(vec2(0.5f), vec2(0.0f), vec2(kCoinIcon));
  hud_icons::Coin(w, o, kCoinIcon);
  o.addComponent<PoolItem>();
  return o;
}

// The two results of buildMoney: the counter, and the pool for its coins, which BuildMainHud also
// passes on to its own caller.
struct Money {
  MoneyPanel* panel = nullptr;
  UIEffectPool* pool = nullptr;
};

Money buildMoney(World& w, GameObject& hud, GameObject* sceneParent, const MainHudSetupOptions& opt) {
  auto& holder = ui::node(w, hud, "MoneyPanel", vec2(1.0f, 1.0f), vec2(-190, -92), vec2(330, 104));
  ui::image(holder, ui::hex(0x000000, 0.18f), 52);
  auto& pill = ui::fill(w, holder, "Pill", 4);
  ui::image(pill, ui::hex(0x3b2f66, 0.82f), 48);
  auto& icon = ui::node(w, holder, "CoinIcon", vec2(0.0f, 0.5f), vec2(50, 0), vec2(kCoinIcon + 10));
  hud_icons::Coin(w, icon, kCoinIcon + 10);
  auto& number = ui::node(w, holder, "CoinText", vec2(0.5f, 0.5f), vec2(36, 2), vec2(220, 90));
  auto& text = ui::text(number, "0", 62, ui::hex(0xffffff), 4, kInk);

  // The flying coins: a canvas of their own above the land's panels, so a coin from
  // the claim button is seen all the way to the counter.
  auto& coins = ui::canvas(w, "HudCoins", opt.coinSortingOrder, sceneParent);
  // Coins fly inside a node that fills their canvas, so they are not confined to the counter's
  // small box. The landing node sits slightly above the middle, at 0.56 of the height.
  auto& fly = ui::fill(w, coins, "FakeMoneyHolder");
  auto& landing = ui::node(w, coins, "CoinLanding", vec2(0.5f, 0.56f), vec2(0), vec2(10));
  auto& poolObj = w.create("UIEffectPool", &coins);
  auto& pool = poolObj.addComponent<UIEffectPool>();

  Money out;
  out.pool = &pool;
  // The panel component sits on the HUD object and not on `holder`, so switching the holder off
  // does not disable the component. The dereferences rely on ui::node having given each of these
  // nodes a RectNode.
  out.panel = &hud.addComponent<MoneyPanel>(
      MoneyPanel::Parts{holder, text, *icon.getComponent<engine::RectNode>(), *fly.getComponent<engine::RectNode>(),
                        *landing.getComponent<engine::RectNode>(), &pool},
      opt.settings);
  return out;
}

KeyPanel& buildKeys(World& w, GameObject& hud, const MainHudSettings& s) {
  auto& root = ui::fill(w, hud, "KeyPanel");
  // Clamped here as well as in the JSON reader, because the options can carry a struct that was
  // filled in by hand.
  const int slots = std::clamp(s.keySlots, 1, MainHudSettings::kMaxKeySlots);
  const float slot = 74.0f, gap = 10.0f;
  // Three slots need 40 + 3 * 84 = 292 units: 20 of padding at each end, and 74 plus a gap of 10
  // for each slot.
  const float width = std::max(200.0f, 40.0f + slots * (slot + gap));
  // Both positions count from the top right corner to the panel's centre, hence the half width. At
  // a width of 292, shown is x = -176, which leaves 30 units to the screen edge, and hidden is x =
  // 186, with the left side 40 units beyond it.
  const vec2 shown(-30.0f - width * 0.5f, -212.0f);
  const vec2 hidden(width * 0.5f + 40.0f, -212.0f);
  auto& panel = ui::node(w, root, "Panel", vec2(1.0f, 1.0f), hidden, vec2(width, 96));
  ui::image(panel, ui::hex(0x3b2f66, 0.82f), 48);
  std::vector<GameObject*> lit;
  for (int i = 0; i < slots; ++i) {
    // Centre of slot i, measured from the panel's middle. With three slots and a width of 292 this
    // gives -84, 0 and 84.
    const float x = -width * 0.5f + 20.0f + (slot + gap) * (i + 0.5f);
    auto& cell = ui::node(w, panel, "Slot", vec2(0.5f), vec2(x, 0), vec2(slot));
    ui::image(cell, ui::hex(0x1f173d, 0.65f), slot * 0.5f);
    hud_icons::Key(w, cell, slot * 0.9f, false);
    // The lit key lies over the dim one in the same cell, so showing or hiding this one node
    // changes the slot. The list keeps the slots in order from left to right.
    auto& on = ui::fill(w, cell, "Lit");
    hud_icons::Key(w, on, slot * 0.9f, true);
    lit.push_back(&on);
  }
  auto& keys = root.addComponent<KeyPanel>(KeyPanel::Parts{*panel.getComponent<engine::RectNode>(), lit}, s);
  // The slide positions are not part of KeyPanel::Parts, so they must be set here before the panel
  // first moves. `hidden` is also where the panel node was created, so it starts off screen.
  keys.showPanelPos = shown;
  keys.hiddenPanelPos = hidden;
  return keys;
}

LevelPanel& buildLevelStrip(World& w, GameObject& hud, const MainHudSettings& s) {
  auto& strip = ui::node(w, hud, "LevelPanel", vec2(0.5f, 1.0f), vec2(0, -330), vec2(760, 230));
  auto& ribbon = ui::node(w, strip, "Ribbon", vec2(0.5f, 1.0f), vec2(0, -46), vec2(400, 88));
  ui::image(ribbon, ui::hex(0xff8a3d), 44);
  auto& ribbonShade = ui::node(w, ribbon, "Shade", vec2(0.5f, 0.0f), vec2(0, 12), vec2(380, 22));
  ui::image(ribbonShade, ui::hex(0x000000, 0.12f), 11);
  auto& label = ui::text(ui::fill(w, ribbon, "LevelText"), "", 58, ui::hex(0xffffff), 5, ui::hex(0x8a3b12));

  // At least two nodes are needed: the spacing below divides by n - 1, and a single node would
  // make that zero.
  const int n = std::clamp(s.levelNodes, 2, MainHudSettings::kMaxLevelNodes);
  // Nodes stand 140 units apart until the strip reaches 640. Five nodes span 560; six would need
  // 700, so they are squeezed into 640 at 128 apart.
  const float span = std::min(640.0f, 140.0f * (n - 1));
  const float y = 58.0f;
  // Made before the nodes, so the bar runs behind the circles. Its length is the distance between
  // the centres of the first and last node.
  auto& track = ui::node(w, strip, "Track", vec2(0.5f, 0.0f), vec2(0, y), vec2(span, 26));
  ui::image(track, ui::hex(0x2a2350, 0.55f), 13);
  auto& fillNode = ui::fill(w, track, "Fill", 4);
  auto& fill = ui::image(fillNode, ui::hex(0x7be05a), 9);
  fill.fill = engine::FillMethod::Horizontal;
  auto& bar = track.addComponent<engine::ProgressBar>(fill);
  bar.speed = 0.6f;

  std::vector<LevelProgress> nodes;
  for (int i = 0; i < n; ++i) {
    // Spreads the nodes evenly around the strip's middle. Five nodes over 560 land at -280, -140,
    // 0, 140 and 280, so the two outer ones sit on the ends of the bar.
    const float x = -span * 0.5f + span * static_cast<float>(i) / static_cast<float>(n - 1);
    auto& holder = ui::node(w, strip, "Node", vec2(0.5f, 0.0f), vec2(x, y), vec2(96));
    ui::image(holder, ui::hex(0xffffff), 48);
    auto& inner = ui::fill(w, holder, "Empty", 8);
    ui::image(inner, ui::hex(0x5b4d8c), 40);
    // Covers the dark inner disc exactly and fills radially, so a partly filled node shows both
    // colours. The number is made after it and stays readable on top.
    auto& done = ui::fill(w, holder, "Filter", 8);
    auto& filter = ui::image(done, ui::hex(0x56c93a), 40);
    filter.fill = engine::FillMethod::Radial;
    auto& number = ui::text(ui::fill(w, holder, "Text"), "", 44, ui::hex(0xffffff), 4, kInk);
    nodes.push_back(LevelProgress{&holder, &filter, &number});
  }
  return strip.addComponent<LevelPanel>(LevelPanel::Parts{label, bar, nodes}, s);
}

// The cover a restarted level is rebuilt behind: the game's colour, the loading words
// and a filling bar. It lets the pointer through, so it never swallows a first press.
FakeSceneLoader& buildLoadingCover(World& w, GameObject* parent, int sortingOrder) {
  auto& canvas = ui::canvas(w, "LoadingCover", sortingOrder, parent);
  // The loader sits on the canvas while the part that is seen is the child `cover`. With the cover
  // switched off, the loader's own object stays active.
  auto& loader = canvas.addComponent<FakeSceneLoader>();
  auto& cover = ui::fill(w, canvas, "Cover");
  auto& group = cover.addComponent<engine::CanvasGroup>(1.0f, false, false);
  ui::image(cover, ui::hex(0x6a4fd0), 0, false);
  auto& glow = ui::node(w, cover, "Glow", vec2(0.5f, 0.55f), vec2(0), vec2(900));
  ui::image(glow, ui::hex(0xffffff, 0.08f), 450);
  auto& coin = ui::node(w, cover, "Coin", vec2(0.5f, 0.55f), vec2(0), vec2(220));
  hud_icons::Coin(w, coin, 220);
  auto& words = ui::node(w, cover, "Loading", vec2(0.5f, 0.42f), vec2(0), vec2(900, 110));
  ui::captioned(ui::text(words, "", 72, ui::hex(0xffffff), 6, kInk), "loading");
  auto& track = ui::node(w, cover, "Track", vec2(0.5f, 0.35f), vec2(0), vec2(640, 44));
  ui::image(track, ui::hex(0x2a2350, 0.6f), 22);
  auto& fillNode = ui::fill(w, track, "Fill", 6);
  auto& fill = ui::image(fillNode, ui::hex(0xffcf3d), 16);
  fill.fill = engine::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  // The callback is stored in the loader and may be called after the image is gone. The Ref then
  // yields null and the update is skipped.
  engine::Ref<engine::Image> fillRef(&fill);
  loader.progressBar = [fillRef](float v) {
    if (engine::Image* f = fillRef.get()) f->setFillAmount(v);
  };
  loader.canvasGroup.reset(&group);
  // Starts hidden, with the bar at zero, so building the HUD does not put the cover over the first
  // frame.
  cover.setActive(false);
  return loader;
}

}  // namespace

// Ties the name "UIEffect/Money" to buildCoinIcon, so coins can be made by name. BuildMainHud
// calls this first, before it creates the coin pool.
void RegisterHudTemplates() { World::registerTemplate("UIEffect/Money", &buildCoinIcon, "main hud"); }

MainHud BuildMainHud(World& w, GameObject* parent, MainHUDController::Screens screens, const MainHudSetupOptions& opt) {
  RegisterHudTemplates();
  MainHud out;
  auto& canvas = ui::canvas(w, "MainHUD", opt.sortingOrder, parent);
  out.root = &canvas;
  auto& group = canvas.addComponent<engine::CanvasGroup>();
  // The controller exists before its parts because the button callbacks below need its address. It
  // has nothing to work on until Connect runs at the end.
  auto& controller = canvas.addComponent<MainHUDController>();
  out.controller = &controller;
  // Used purely as a sign of life. The typed pointer `c` is followed only after this reference
  // still resolves, so a click that arrives after the controller is destroyed does nothing.
  engine::Ref<engine::Component> self(&controller);
  auto call = [self, c = &controller](void (MainHUDController::*fn)()) {
    return [self, c, fn] {
      if (self.get()) (c->*fn)();
    };
  };

  Money money = buildMoney(w, canvas, parent, opt);
  out.money = money.panel;
  out.coinPool = money.pool;
  out.keys = &buildKeys(w, canvas, opt.settings);
  out.level = &buildLevelStrip(w, canvas, opt.settings);

  // Top left: settings and the privacy page before the run, the restart button in it.
  const vec2 topLeft(0.0f, 1.0f), topRight(1.0f, 1.0f);
  auto settings = rowButton(w, canvas, "SettingButton", topLeft, vec2(100, -100), ui::hex(0x7a6bd6), Glyph::Settings,
                            "hud_settings", call(&MainHUDController::OnButtonClick_Settings));
  auto privacy = rowButton(w, canvas, "PrivacyButton", topLeft, vec2(100, -100), ui::hex(0x5e8fd8), Glyph::Privacy,
                           "hud_privacy", call(&MainHUDController::PrivacyButton));
  auto restart = rowButton(w, canvas, "RestartButton", topLeft, vec2(100, -100), ui::hex(0xff8a3d), Glyph::Restart,
                           "restart", call(&MainHUDController::RestartGameButton));
  // The privacy button takes the settings button's place until a settings screen
  // exists, and sits beside it once one does.
  if (screens.openSettings) privacy.button->getComponent<engine::RectNode>()->anchoredPosition = vec2(270, -100);

  // The row: the left column for what the player owns, the right one for what the game offers.
  const float first = -560.0f, step = -205.0f;
  // Both columns use the same five heights: -560, -765, -970, -1175 and -1380. The step of 205
  // leaves 55 units between buttons 150 high. Each button has a fixed place, so hiding one here
  // does not move the others up.
  auto pets = rowButton(w, canvas, "PetSelectButton", topLeft, vec2(100, first), ui::hex(0x4cb7f0), Glyph::Pets,
                        "hud_pets", call(&MainHUDController::OnPetButtonClick), true);
  auto skins = rowButton(w, canvas, "SkinSelectButton", topLeft, vec2(100, first + step), ui::hex(0xf06bb0),
                         Glyph::Skins, "hud_skins", call(&MainHUDController::OnCharacterButtonClick));
  auto shop = rowButton(w, canvas, "ShopButton", topLeft, vec2(100, first + 2 * step), ui::hex(0x3fc27a), Glyph::Shop,
                        "hud_shop", call(&MainHUDController::OnShopButtonClick));
  auto dex = rowButton(w, canvas, "MonsterDexButton", topLeft, vec2(100, first + 3 * step), ui::hex(0xa070e8),
                       Glyph::MonsterDex, "hud_dex", call(&MainHUDController::OnButtonClick_PokeDex), true);
  auto badges = rowButton(w, canvas, "BadgesButton", topLeft, vec2(100, first + 4 * step), ui::hex(0xf2a532),
                          Glyph::Badges, "hud_badges", call(&MainHUDController::OnButtonClick_Badge), true);
  auto battle = rowButton(w, canvas, "BattleButton", topRight, vec2(-100, first), ui::hex(0xe5484d), Glyph::Battle,
                          "hud_battle", call(&MainHUDController::OnButtonClick_Battle));
  auto arena = rowButton(w, canvas, "ArenaButton", topRight, vec2(-100, first + step), ui::hex(0xd9573b), Glyph::Arena,
                         "hud_arena", call(&MainHUDController::OnButtonClick_Arena));
  auto daily = rowButton(w, canvas, "DailyButton", topRight, vec2(-100, first + 2 * step), ui::hex(0x35b0a8),
                         Glyph::Daily, "hud_daily", call(&MainHUDController::OnButtonClick_Daily), true);
  auto sale = rowButton(w, canvas, "IAPButton", topRight, vec2(-100, first + 3 * step), ui::hex(0xff6f61),
                        Glyph::Sale, "hud_sale", call(&MainHUDController::ShowIAP));
  // The sale offer's time left, on a tag across the top of its button.
  {
    auto& tag = ui::node(w, *sale.button, "TimerTag", vec2(0.5f, 1.0f), vec2(0, 6), vec2(190, 52));
    ui::image(tag, ui::hex(0x3b2a5c, 0.92f), 26);
    IapButton::Parts timer;
    timer.timer = &ui::text(ui::fill(w, tag, "Timer"), "", 36, ui::hex(0xffe14d));
    // The timer component lives on the sale button itself and gets its text node through Connect,
    // so both are switched on and off with the button.
    out.iapButton = &sale.button->addComponent<IapButton>();
    out.iapButton->Connect(timer);
  }
  auto noAds = rowButton(w, canvas, "RemoveAdsButton", topRight, vec2(-100, first + 4 * step), ui::hex(0x8a93a6),
                         Glyph::NoAds, "hud_no_ads", call(&MainHUDController::OnClick_RemoveAds));
  // Bottom left, clear of the land's stick.
  auto hide = rowButton(w, canvas, "HideUIButton", vec2(0.0f, 0.0f), vec2(100, 300), ui::hex(0x5b6c8f),
                        Glyph::HideUI, "hud_hide", call(&MainHUDController::OnClickShowOrHideUI));

  // The arena hint: a pulsing ring around the arena button until it is pressed once.
  auto& hint = ui::node(w, *arena.button, "ArenaHint", vec2(0.5f), vec2(0), vec2(kButton + 34));
  ui::image(hint, ui::hex(0xffe14d, 0.55f), (kButton + 34) * 0.5f * 0.6f);
  hint.addComponent<ScaleOnEnable>();
  hint.setAsFirstSibling();  // drawn under the button's face

  // The braces fill the leading members in the order they are declared: three canvas groups, then
  // the three panels. The panels are references and must be given here; the button pointers
  // default to null and are set by name below.
  MainHUDController::Parts parts{group, opt.gameplayGroup, opt.endgameGroup, *money.panel, *out.keys, *out.level};
  parts.restartButton = restart.button;
  parts.settingButton = settings.button;
  parts.petSelectButton = pets.button;
  parts.arenaButton = arena.button;
  parts.monsterDexButton = dex.button;
  parts.skinSelectButton = skins.button;
  parts.shopButton = shop.button;
  parts.removeAdsButton = noAds.button;
  parts.hideUIButton = hide.button;
  parts.dailyButton = daily.button;
  parts.badgesButton = badges.button;
  parts.iapButton = sale.button;
  parts.battleButton = battle.button;
  parts.privacyButton = privacy.button;
  parts.tutorial5 = &hint;
  parts.notifyPet = pets.dot;
  parts.notifyMonsterDex = dex.dot;
  parts.notifyBadge = badges.dot;
  out.dailyDot = daily.dot;  // lit by the daily-rewards service
  // The controller's Parts has no field for this dot, unlike the pet, dex and badge dots, so it is
  // switched off here and left to its service.
  if (daily.dot) daily.dot->setActive(false);
  // Built under the scene parent and not under the HUD canvas, so hiding the HUD does not take the
  // cover with it.
  parts.fakeSceneLoader = &buildLoadingCover(w, parent, opt.loadingSortingOrder);
  // This comes last because the controller needs every part built. It also moves `screens` away,
  // so the openSettings test that places the privacy button has to stay above it.
  controller.Connect(parts, std::move(screens), opt.settings.privacyUrl);
  return out;
}

}  // namespace petloom
