#include "game/meta/lucky_wheel_station_setup.h"

#include "engine/camera/virtual_camera.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/prize_wheel.h"
#include <cmath>

#include "game/endgame/base_interaction.h"
#include "game/endgame/endgame_popups.h"
#include "game/meta/food_icon.h"
#include "game/meta/key_target.h"
#include "game/meta/lucky_wheel_popups.h"
#include "game/meta/pokemon_lucky_spin.h"
#include "game/meta/prize_wheel_view.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

const Color kWood = ui::hex(0x9a6a3e);
const Color kPadColor = ui::hex(0xffb300);
const Color kInk = ui::hex(0x3b2a5c);

// Turns the stand's wheel with the one drawn on the screen.
struct FollowWheelTurn : engine::Component {
  engine::Ref<engine::PrizeWheel> wheel;
  engine::Ref<GameObject> turning;
  void update() override {
    const engine::PrizeWheel* wh = wheel.get();
    if (GameObject* t = turning.get(); t && wh) t->transform().setLocalEulerAngles(vec3(0, 0, -wh->angle()));
  }
};

constexpr float kWheelMetres = 3.4f;    // across the rim
constexpr float kWheelHeight = 3.3f;    // the hub above the ground
constexpr float kPadDistance = 3.2f;    // from the stand to the pad's middle

engine::Button& popupButton(engine::World& w, GameObject& parent, const char* name, vec2 anchor, vec2 size, Color color,
                            const char* caption, float textSize) {
  auto& o = ui::node(w, parent, name, anchor, {0, 0}, size);
  ui::image(o, color, size.y * 0.45f, true);
  ui::captioned(ui::text(ui::fill(w, o, "Label"), "", textSize, ui::hex(0xffffff), 5, kInk), caption);
  return o.addComponent<engine::Button>();
}

// The house popup: a dimmed backdrop, a white rounded panel with a ribbon title, a
// claim button low on the panel and, when closable, a close button in its corner.
template <class Popup>
Popup& popup(engine::World& w, GameObject& canvas, const char* name, const char* title, const char* claimCaption,
             bool closable, GameObject*& panelOut, engine::Button*& claimOut, engine::Button** closeOut = nullptr) {
  auto& root = ui::fill(w, canvas, name);
  auto& p = root.addComponent<Popup>();
  p.background.reset(&ui::image(ui::fill(w, root, "Background"), ui::hex(0x000000, 0.0f), 0, true));
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.55f}, {0, 0}, {820, 860});
  ui::image(panel, ui::hex(0xffffff, 0.97f), 60);
  // Wide enough for the longest title language; it rides over the panel's top edge,
  // above the close button.
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, 50}, {700, 150});
  ui::image(ribbon, ui::hex(0x7e57c2), 60);
  ui::captioned(ui::text(ui::fill(w, ribbon, "Title"), "", 56, ui::hex(0xffffff), 5, kInk), title);
  p.popupPanel.reset(&panel);
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  p.blockPanel.reset(&block);
  block.setActive(false);
  claimOut = &popupButton(w, panel, "ClaimButton", {0.5f, 0.14f}, {480, 160}, ui::hex(0x4caf50), claimCaption, 64);
  engine::Button* closeButton = nullptr;
  if (closable) {
    auto& close = ui::node(w, panel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110});
    ui::image(close, ui::hex(0xe85d75), 50, true);
    ui::text(ui::fill(w, close, "Label"), "X", 60, ui::hex(0xffffff), 5, kInk);
    closeButton = &close.addComponent<engine::Button>();
    MarkBackKey(close);
  }
  p.ConnectButtons({claimOut, closeButton});
  if (closeOut) *closeOut = closeButton;
  panelOut = &panel;
  root.setActive(false);
  return p;
}

}  // namespace

LuckyWheelStation BuildLuckyWheelStation(engine::World& w, GameObject& island, GameObject& hudCanvas, vec3 position,
                                         float yaw, const LuckyWheelSettings& settings, float areaTime,
                                         std::vector<BaseInteraction*>& areas) {
  LuckyWheelStation out;
  auto& root = w.create("PokemonLuckySpin", &island);
  root.transform().setLocalPosition(position);
  root.transform().setLocalEulerAngles(vec3(0, yaw, 0));
  out.root = &root;

  // The stand: a wide foot, two posts and a beam the wheel hangs from.
  engine::spawnPrimitive(w, &root, "Foot", "rounded_box", vec3(0, 0.25f, 0.3f), vec3(4.4f, 0.5f, 1.6f), kWood);
  for (int side = -1; side <= 1; side += 2)
    engine::spawnPrimitive(w, &root, "Post", "cylinder", vec3(2.0f * static_cast<float>(side), 2.6f, 0.4f),
                           vec3(0.3f, 5.2f, 0.3f), kWood);
  engine::spawnPrimitive(w, &root, "Beam", "rounded_box", vec3(0, 5.2f, 0.4f), vec3(4.6f, 0.4f, 0.5f), kWood);
  engine::spawnPrimitive(w, &root, "Axle", "cylinder", vec3(0, kWheelHeight, 0.25f), vec3(0.35f, 0.5f, 0.35f),
                         ui::hex(0x6d4c2f), vec3(90, 0, 0));
  // The wheel on the stand, built from shapes: a rim, a disc, a spoke and a ball of
  // its food's colour for each piece, and the pointer over the top. Its turning part
  // follows the spin drawn on the screen.
  auto& model = w.create("WheelModel", &root);
  model.transform().setLocalPosition(vec3(0, kWheelHeight, 0));
  engine::spawnPrimitive(w, &model, "Rim", "torus", vec3(0), vec3(kWheelMetres, kWheelMetres, 0.35f), ui::hex(0xffb300),
                         vec3(90, 0, 0));
  auto& turning = w.create("Turning", &model);
  engine::spawnPrimitive(w, &turning, "Disc", "cylinder", vec3(0), vec3(kWheelMetres * 0.92f, 0.14f, kWheelMetres * 0.92f),
                         ui::hex(0xfff3c4), vec3(90, 0, 0));
  const std::size_t n = settings.pieces.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(n);
    const float rad = glm::radians(a);
    const vec3 dir(std::sin(rad), std::cos(rad), 0.0f);
    engine::spawnPrimitive(w, &turning, "Spoke", "box", dir * (kWheelMetres * 0.22f) + vec3(0, 0, -0.09f),
                           vec3(0.42f, kWheelMetres * 0.4f, 0.05f), PrizeWheelColor(i, n), vec3(0, 0, -a));
    engine::spawnPrimitive(w, &turning, "Prize", "sphere", dir * (kWheelMetres * 0.36f) + vec3(0, 0, -0.14f),
                           vec3(0.36f), ItemKindColor(CartKindOf(settings.pieces[i].prizeType)));
  }
  engine::spawnPrimitive(w, &turning, "Hub", "cylinder", vec3(0, 0, -0.12f), vec3(0.5f, 0.12f, 0.5f), ui::hex(0xffb300),
                         vec3(90, 0, 0));
  engine::spawnPrimitive(w, &model, "Pointer", "cone", vec3(0, kWheelMetres * 0.5f + 0.1f, -0.2f), vec3(0.4f, 0.5f, 0.4f),
                         ui::hex(0xe53935), vec3(180, 0, 0));

  // The prompt: the pad in front and a sign over it.
  auto& prompt = w.create("InteractionCanvas", &root);
  auto& pad = w.create("WheelArea", &prompt);
  pad.transform().setLocalPosition(vec3(0, 0, -kPadDistance));
  engine::spawnPrimitive(w, &pad, "Pad", "cylinder", vec3(0, 0.04f, 0), vec3(2.2f, 0.08f, 2.2f), kPadColor);
  auto& ringPanel = ui::worldPanel(w, pad, "Ring", {200.0f, 200.0f}, 2.9f / 200.0f, 0);
  ringPanel.transform().setLocalPosition(vec3(0, 0.06f, 0));
  ringPanel.transform().setLocalEulerAngles(vec3(90, 0, 0));
  ui::image(ui::fill(w, ringPanel, "Track", 0), Color(1, 1, 1, 0.35f), 100);
  auto& ring = ui::image(ui::fill(w, ringPanel, "Fill", 0), kPadColor, 100);
  ring.fill = engine::FillMethod::Radial;
  ring.fillAmount = 0.0f;
  pad.addComponent<engine::Volume>().asBox(vec3(2.2f, 3.0f, 2.2f), vec3(0, 1.5f, 0)).setTrigger(true);
  auto& area = pad.addComponent<BaseInteraction>();
  area.Connect({&ring, areaTime});
  areas.push_back(&area);
  out.area = &area;
  auto& sign = ui::worldPanel(w, prompt, "Sign", {720.0f, 130.0f}, 2.8f / 720.0f, 2);
  sign.transform().setLocalPosition(vec3(0, 1.0f, -kPadDistance - 1.2f));
  ui::image(ui::fill(w, sign, "Board"), ui::hex(0x7e57c2, 0.92f), 50);
  ui::captioned(ui::text(ui::fill(w, sign, "Text", 10), "", 56, ui::hex(0xffffff), 5, kInk), "land_lucky_wheel");

  // The camera of the spin, in front of the wheel at its height.
  auto& camObj = w.create("WheelCamp", &root);
  camObj.transform().setLocalPosition(vec3(0, kWheelHeight + 0.6f, -7.0f));
  camObj.transform().lookAt(root.transform().position() +
                            root.transform().rotation() * vec3(0, kWheelHeight, 0));
  auto& cam = camObj.addComponent<engine::VirtualCamera>();
  cam.lens.fov = 45.0f;
  cam.priority = 50;
  camObj.setActive(false);

  // On the screen: the blocker, the offer, the prize.
  // The blocker of a spin carries the wheel that turns, drawn on the screen.
  auto& block = ui::fill(w, hudCanvas, "LuckyWheelBlockPanel");
  ui::image(block, ui::hex(0x000000, 0.25f), 0, true);
  auto& spinning = ui::node(w, block, "Wheel", {0.5f, 0.5f}, {0, 0}, {960, 960});
  engine::PrizeWheel& wheel = DrawPrizeWheel(w, spinning, settings, 880.0f);
  auto& follow = model.addComponent<FollowWheelTurn>();
  follow.wheel.reset(&wheel);
  follow.turning.reset(&turning);
  block.setActive(false);

  GameObject* panel = nullptr;
  auto& offer = popup<LuckyWheelPopup>(w, hudCanvas, "LuckyWheelPopup", "land_lucky_wheel", "land_free_ad", true, panel,
                                       out.offerClaim, &out.offerClose);
  // A small wheel on the offer: the same pieces, standing still.
  auto& picture = ui::node(w, *panel, "Wheel", {0.5f, 0.55f}, {0, 0}, {440, 440});
  DrawPrizeWheel(w, picture, settings, 400.0f).setEnabled(false);
  out.offerPopup = &offer;

  auto& prize = popup<LuckyWheelPrizePopup>(w, hudCanvas, "LuckyWheelPrizePopup", "land_you_won", "claim", false, panel,
                                            out.prizeClaim);
  auto& disc = ui::node(w, *panel, "PrizeImage", {0.5f, 0.6f}, {-130, 0}, {280, 280});
  LuckyWheelPrizePopup::Links pl;
  pl.prizeImage = &ui::image(disc, ui::hex(0xffffff), 140);
  const CartItemType kinds[3] = {CartItemType::Meat, CartItemType::Pig, CartItemType::Fish};
  for (int k = 0; k < 3; ++k) pl.kindIcons[static_cast<std::size_t>(k)] = &DrawFoodIcon(w, disc, kinds[k], 240.0f);
  pl.prizeNumberText =
      &ui::text(ui::node(w, *panel, "PrizeNumber", {0.5f, 0.6f}, {150, 0}, {340, 180}), "+ 0", 110, ui::hex(0x5a3d8a));
  prize.Connect(pl);
  out.prizePopup = &prize;

  auto& spin = root.addComponent<PokemonLuckySpin>();
  PokemonLuckySpin::Links sl;
  sl.prizeWheel = &wheel;
  sl.wheelCamp = &cam;
  sl.blockPanel = &block;
  sl.prizeRecivedPopup = &prize;
  sl.interactionCanvas = &prompt;
  sl.wheelInteraction = &area;
  sl.station = &root;
  spin.Connect(sl);
  out.spin = &spin;
  return out;
}

}  // namespace petloom
