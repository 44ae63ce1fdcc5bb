/*
 * Assembles the advert service and the card interface that its local network shows adverts on. The
 * build runs in dependency order: settings and seed first, then the root object, the dispatcher,
 * the runner that holds the network, the wrappers and cards, and last the controller, which
 * receives pointers to what came before. The wrappers, the cards and the controller share one
 * LocalAdNetwork by plain pointer, so the runner holding it has to live as long as they do;
 * putting them on the same root object ties their lifetimes together.
 */
#include "game/services/ads_services_setup.h"

#include <random>

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/meta/key_target.h"
#include "game/scenes/ui_build.h"
#include "game/services/ad_card_view.h"
#include "game/services/ads_controller.h"
#include "game/services/app_open_ad_launcher.h"
#include "game/services/local_ad_network_runner.h"
#include "game/services/mediation_adapter.h"
#include "game/services/spare_network_settings.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;

constexpr int kCardSortingOrder = 500;  // above every screen and popup of the game

// The corner radius is half the side of a square node, which makes it round: a size of 110 gets a
// radius of 55.
engine::Image& circle(engine::World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, float d,
                      unsigned rgb, float alpha = 1.0f) {
  return ui::image(ui::node(w, parent, name, anchor, pos, {d, d}), ui::hex(rgb, alpha), d * 0.5f);
}

// The cards' look: a dark backdrop that takes every touch, a white card with the
// feature's poster (a round pet with big eyes), its title and line, the countdown bar,
// the advert badge and the close button; and the banner strip at the bottom.
AdCardViewParts buildCards(engine::World& w, GameObject& parent, LocalAdNetwork& network) {
  // Collects pointers to the nodes that change while an advert runs. The texts start empty because
  // their content depends on the advert; purely decorative nodes are not kept.
  AdCardViewParts p;
  p.network = &network;
  auto& canvas = ui::canvas(w, "AdCards", kCardSortingOrder, &parent);

  auto& card = ui::fill(w, canvas, "AdCard");
  ui::image(card, ui::hex(0x171230, 0.94f), 0, true);
  p.card = &card;
  auto& header = ui::node(w, card, "Header", {0.5f, 1.0f}, {0, -190}, {960, 130});
  p.header = &ui::text(header, "", 84, ui::hex(0xffffff), 5, ui::hex(0x3a2a7a));

  auto& panel = ui::node(w, card, "Panel", {0.5f, 0.5f}, {0, -30}, {920, 1320});
  ui::image(panel, ui::hex(0xffffff), 64, true);
  // Positions are offsets of a node's centre from its anchor in the parent. The poster is 660 high
  // and centred 370 below the panel's top, leaving a 40 unit margin above; its width of 840 in a
  // panel of 920 leaves the same 40 on each side.
  auto& poster = ui::node(w, panel, "Poster", {0.5f, 1.0f}, {0, -370}, {840, 660});
  p.poster = &ui::image(poster, ui::hex(0xff9f43), 48);
  circle(w, poster, "Glow", {0.2f, 0.8f}, {0, 0}, 300, 0xffffff, 0.18f);
  circle(w, poster, "Glow2", {0.85f, 0.25f}, {0, 0}, 220, 0xffffff, 0.14f);
  circle(w, poster, "Sun", {0.82f, 0.82f}, {0, 0}, 110, 0xfff3b0, 0.9f);
  auto& ground = ui::node(w, poster, "Hill", {0.5f, 0.0f}, {0, 80}, {840, 160});
  ui::image(ground, ui::hex(0x7ad66b), 48);
  auto& pet = ui::node(w, poster, "Pet", {0.5f, 0.45f}, {0, 0}, {330, 300});
  ui::image(pet, ui::hex(0xffe1f0), 150);
  circle(w, pet, "EarL", {0.18f, 0.95f}, {0, 0}, 110, 0xffc2dd);
  circle(w, pet, "EarR", {0.82f, 0.95f}, {0, 0}, 110, 0xffc2dd);
  circle(w, pet, "EyeL", {0.33f, 0.6f}, {0, 0}, 84, 0xffffff);
  circle(w, pet, "EyeR", {0.67f, 0.6f}, {0, 0}, 84, 0xffffff);
  // The pupils sit 0.02 of the pet's size right of and below the eye centres, about 6.6 and 6
  // units on a 330 by 300 pet, so it glances down to one side.
  circle(w, pet, "PupilL", {0.35f, 0.58f}, {0, 0}, 44, 0x2b2140);
  circle(w, pet, "PupilR", {0.69f, 0.58f}, {0, 0}, 44, 0x2b2140);
  circle(w, pet, "CheekL", {0.2f, 0.38f}, {0, 0}, 50, 0xff8fb8, 0.8f);
  circle(w, pet, "CheekR", {0.8f, 0.38f}, {0, 0}, 50, 0xff8fb8, 0.8f);
  ui::image(ui::node(w, pet, "Mouth", {0.5f, 0.33f}, {0, 0}, {70, 26}), ui::hex(0x2b2140), 13);

  auto& title = ui::node(w, panel, "Title", {0.5f, 1.0f}, {0, -800}, {840, 120});
  p.title = &ui::text(title, "", 76, ui::hex(0x2b2140));
  auto& tagline = ui::node(w, panel, "Tagline", {0.5f, 1.0f}, {0, -930}, {800, 130});
  p.tagline = &ui::text(tagline, "", 46, ui::hex(0x6b5f86));
  p.tagline->wrap = true;

  auto& bar = ui::node(w, panel, "Bar", {0.5f, 0.0f}, {0, 230}, {760, 46});
  ui::image(bar, ui::hex(0xece6f7), 23);
  auto& fill = ui::fill(w, bar, "Fill");
  p.progress = &ui::image(fill, ui::hex(0xffb02e), 23);
  // With a horizontal fill the bar can be drawn in part by setting a fraction, without resizing
  // its node or squashing the rounded ends.
  p.progress->fill = engine::FillMethod::Horizontal;
  auto& status = ui::node(w, panel, "Status", {0.5f, 0.0f}, {0, 130}, {840, 80});
  p.status = &ui::text(status, "", 48, ui::hex(0x2b2140));

  auto& badge = ui::node(w, panel, "Badge", {0.0f, 1.0f}, {110, -36}, {130, 64});
  ui::image(badge, ui::hex(0xffd43b), 32);
  ui::text(ui::fill(w, badge, "Label"), "AD", 40, ui::hex(0x2b2140));

  auto& close = ui::node(w, panel, "Close", {1.0f, 1.0f}, {-20, 20}, {120, 120});
  ui::image(close, ui::hex(0x2b2140, 0.85f), 60, true);
  ui::text(ui::fill(w, close, "Label"), "\xC3\x97", 84, ui::hex(0xffffff));
  p.closeButton = &close.addComponent<engine::Button>();
  MarkBackKey(close);

  // The strip is 160 high and its centre is 80 above the bottom anchor, so its lower edge meets
  // the bottom of the canvas. It hangs on the canvas and not on the card, so either can be shown
  // without the other.
  auto& banner = ui::node(w, canvas, "Banner", {0.5f, 0.0f}, {0, 80}, {1080, 160});
  ui::image(banner, ui::hex(0x2b2140, 0.96f), 0, true);
  auto& bannerBadge = ui::node(w, banner, "Badge", {0.0f, 0.5f}, {100, 0}, {110, 58});
  ui::image(bannerBadge, ui::hex(0xffd43b), 29);
  ui::text(ui::fill(w, bannerBadge, "Label"), "AD", 36, ui::hex(0x2b2140));
  circle(w, banner, "Pet", {1.0f, 0.5f}, {-110, 0}, 110, 0xffe1f0);
  auto& bannerTitle = ui::node(w, banner, "Title", {0.5f, 0.5f}, {0, 0}, {680, 120});
  p.bannerTitle = &ui::text(bannerTitle, "", 52, ui::hex(0xffffff));
  p.banner = &banner;
  return p;
}

}  // namespace

AdsController& BuildAdsServices(engine::World& w, const AdsServicesOptions& options) {
  // A later call returns here before it reads its options, so another seed or other settings have
  // no effect once a controller is live.
  if (AdsController* live = AdsController::instance()) return *live;
  // A copy is taken, so the caller's settings need not outlive this call and stay intact when the
  // copy is moved from below.
  AdsSettings settings = options.settings ? *options.settings : AdsSettings::LoadShipped();
  // Two 32-bit draws form one 64-bit seed, the first in the high half. The widening comes before
  // the shift, because shifting a 32-bit value by 32 is undefined.
  const std::uint64_t seed = options.seed ? *options.seed : (std::uint64_t{std::random_device{}()} << 32 | std::random_device{}());

  auto& root = w.create("AdsController");
  w.dontDestroyOnLoad(root);
  // The dispatcher comes before the adapter and the controller, since the adapter takes an inbox
  // from it and the controller a pointer to it.
  auto& dispatcher = root.addComponent<MainThreadDispatcher>();
  auto& runner = root.addComponent<LocalAdNetworkRunner>(std::make_unique<LocalAdNetwork>(settings.network, seed));
  LocalAdNetwork& network = runner.network();
  MediationAdapterParts mediation;
  mediation.network = &network;
  mediation.inbox = dispatcher.inbox();
  mediation.appkey = settings.mediationAppKey;
  auto& adapter = root.addComponent<MediationAdapter>(std::move(mediation));
  auto& spare = root.addComponent<SpareNetworkSettings>(settings.spare);
  root.addComponent<AdCardView>(buildCards(w, root, network));

  AdsControllerParts parts;
  parts.network = &network;
  parts.mediationAdapter = &adapter;
  parts.spareNetworkSettings = &spare;
  parts.dispatcher = &dispatcher;
  // The settings are moved only now: the network, the mediation key and the spare keys were read
  // from them above. Moving them earlier would hand those components emptied strings and lists.
  parts.settings = std::move(settings);
  auto& controller = root.addComponent<AdsController>(std::move(parts));
  // The launcher gets an object of its own instead of joining the root, and is added once the
  // controller has been built.
  w.create("AppOpenAdLauncher").addComponent<AppOpenAdLauncher>();
  return controller;
}

}  // namespace petloom
