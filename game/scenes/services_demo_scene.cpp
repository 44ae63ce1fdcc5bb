/*
 * Builds a single scene that exercises sound, particles, physics contacts, tweens, camera
 * blending, interface widgets and adverts. The builder at the end calls one helper per feature and
 * hands results on: the path goes to the runner and coins, the runner to the close camera, the
 * confetti and sounds to the wheel, the main camera to the preview card. After that the components
 * run themselves, through per-frame updates, contacts, clicks or delayed callbacks that schedule
 * their successor. They reach each other through Refs tested before use, and the main events are
 * written to the trace.
 */
#include "game/scenes/services_demo_scene.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/log/trace.h"
#include "engine/path/spline_path.h"
#include "engine/physics/body.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/input_field.h"
#include "engine/ui/prize_wheel.h"
#include "engine/ui/recycle_list.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/button.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/scenes/game_options.h"
#include "game/scenes/ui_build.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/ads_reward_grant.h"
#include "game/services/ads_services_setup.h"

namespace petloom {

namespace {

using namespace engine;

// Writes a record holding a single key, such as "ease" with "linear" under demo.tween. The early
// return skips building the Json when tracing is off.
void trace(std::string_view kind, const char* key, const std::string& value) {
  if (!Trace::enabled()) return;
  Json j;
  j[key] = value;
  Trace::write(kind, j);
}

// Plays a named clip through one shared source.
struct DemoSounds : Component {
  Ref<AudioSource> source;
  void awake() override { source.reset(&gameObject().addComponent<AudioSource>()); }
  void play(const char* clip) {
    trace("demo.sound", "clip", clip);
    if (auto* a = Audio::current())
      if (auto* s = source.get()) s->playOneShot(a->clip(clip));
  }
};

// Runs along a looping spline path.
struct DemoRunner : Component {
  Ref<SplinePath> path;
  float speed = 9.0f;
  float distance = 0;
  void update() override {
    SplinePath* p = path.get();
    // A path of zero length would make the fmod below yield NaN and put the runner at an invalid
    // position.
    if (!p || p->length() <= 0) return;
    // The remainder is kept at the seam, so the runner does not jump: on a length of 69, 68.9 +
    // 0.2 becomes 0.1. At speed 9 a lap of the demo track takes about 7.7 s.
    distance = std::fmod(distance + speed * Time::deltaTime(), p->length());
    transform().setPosition(p->pointAt(distance));
    transform().setRotation(p->rotationAt(distance));
  }
};

// A coin on the track: the runner's contact pops it, and it comes back 2 s later.
struct DemoCoin : Component {
  Ref<GameObject> look;
  Ref<ParticleEffect> burst;
  Ref<DemoSounds> sounds;
  bool taken = false;
  void start() override {
    // Needs a Volume on the same object; addCoins adds it before this component.
    gameObject().getComponent<Volume>()->onEnter([this](Volume&, Volume& other) {
      // Contacts are ignored while the coin is away. The runner is recognised by the object name
      // given in addRunner, so renaming it there stops the coins from being collected.
      if (taken || other.gameObject().name() != "Runner") return;
      taken = true;
      trace("demo.collect", "coin", gameObject().name());
      // Only the child model is hidden. The coin object stays active because it carries the burst
      // effect and owns the timer that brings the coin back.
      if (auto* l = look.get()) l->setActive(false);
      if (auto* b = burst.get()) b->restart();
      if (auto* s = sounds.get()) s->play("coin");
      Scheduler::current()->afterSeconds(gameObject(), 2.0, [this] {
        // The coin can be taken again from this moment, even while it is still growing. The runner
        // needs far longer than 2 s for a lap, so it normally meets the coin at full size.
        taken = false;
        if (auto* l = look.get()) {
          l->setActive(true);
          // The scale is set small first so that the tween has something to grow from; OutBack
          // then overshoots full size slightly before settling.
          l->transform().setLocalScale(vec3(0.01f));
          tw::scale(*l, 1.0f, 0.35f).ease(Ease::OutBack);
        }
      });
    });
  }
  void update() override {
    // The angle comes from the clock and not from a running sum, so the coins turn in step, one
    // full turn every 2 s.
    if (auto* l = look.get()) l->transform().setLocalEulerAngles(vec3(0, std::fmod(float(Time::time()) * 180, 360), 90));
  }
};

// A column that bounces with one ease, then reports and starts again.
struct EaseBouncer : Component {
  Ease ease = Ease::Linear;
  std::string label;
  void start() override { bounce(); }
  void bounce() {
    // Axis 1 is Y. Two yoyo loops go out and back, so the column ends where it began and the next
    // bounce starts from the same height. Starting a new tween on completion, instead of looping
    // forever, gives one trace record per round trip.
    tw::moveLocalAxis(gameObject(), 1, 3.0f, 1.2f).ease(ease).loops(2, Loop::Yoyo).onComplete([this] {
      trace("demo.tween", "ease", label);
      bounce();
    });
  }
};

// Switches between the two virtual cameras every few seconds.
struct CameraDirector : Component {
  Ref<VirtualCamera> wide, close;
  void start() override { schedule(); }
  void schedule() {
    Scheduler::current()->afterSeconds(gameObject(), 3.0, [this] {
      if (auto* c = close.get()) {
        // Only the close camera's priority moves. The wide one stays at 10, so 20 puts the close
        // camera above it and 0 puts it below.
        c->priority = c->priority > 10 ? 0 : 20;
        trace("demo.camera", "live", c->priority > 10 ? "close" : "wide");
      }
      // The delay fires once, so each callback has to arrange the next. This stands outside the
      // test above so that the cycle goes on without a close camera.
      schedule();
    });
  }
};

// Spins the interface's prize wheel every 5 s (the widget turns its own node).
struct WheelDemo : Component {
  Ref<PrizeWheel> wheel;
  Ref<ParticleEffect> confetti;
  Ref<DemoSounds> sounds;
  void start() override {
    // The listener is attached before the first spin is scheduled, so no result is missed.
    if (auto* w = wheel.get())
      w->onSpinEnd.add([this](const PrizeWheel::Piece& p) {
        trace("demo.wheel", "piece", p.label);
        if (auto* c = confetti.get()) c->restart();
        if (auto* s = sounds.get()) s->play("win");
      });
    spinSoon(1.0);
  }
  void spinSoon(double after) {
    Scheduler::current()->afterSeconds(gameObject(), after, [this] {
      if (auto* w = wheel.get()) {
        if (w->spin()) trace("demo.wheel", "spin", "start");
        if (auto* s = sounds.get()) s->play("whoosh");
      }
      // A spin lasts 3 s (set in addPrizeWheel), so a 5 s interval leaves about 2 s to show the
      // result. Spins are asked for at about 1, 6, 11 s and so on.
      spinSoon(5.0);
    });
  }
};

// Turns its object about Y (the model shown in the preview card).
struct Spinner : Component {
  float degreesPerSecond = 90.0f;
  void update() override {
    // Taken from the clock and wrapped at 360, so the default speed gives one turn every 4 s with
    // no accumulated error.
    transform().setLocalEulerAngles(vec3(0, std::fmod(float(Time::time()) * degreesPerSecond, 360.0f), 0));
  }
};

// Rows "Pet #1".."Pet #30" in cycling colours for the recycling list; a cell is
// refilled in place when it scrolls to another row.
struct DemoPetRows : Component, RecycleList::Source {
  static constexpr int kRows = 30;
  int count() override { return kRows; }
  // Whatever depends on the index must be set on each call, since the cell may still show another
  // row. Index 6 gets the first colour again and the text "Pet #7".
  void setCell(GameObject& cell, int index) override {
    static constexpr unsigned kColors[] = {0xff8fa3, 0xffc078, 0xffe066, 0x8ce99a, 0x74c0fc, 0xb197fc};
    if (auto* img = cell.getComponent<Image>()) img->color = ui::hex(kColors[index % 6]);
    if (cell.children().empty()) return;
    // The label has to be the cell's first child, as the row factory in addPetList makes it.
    if (auto* t = cell.children()[0]->getComponent<Text>()) {
      char buf[16] = "Pet #";
      // Digits are written straight after the five characters of "Pet #". to_chars adds no
      // terminator, so the text is passed on with its exact length.
      auto end = std::to_chars(buf + 5, buf + sizeof buf, index + 1).ptr;
      t->setText(std::string_view(buf, static_cast<std::size_t>(end - buf)));
    }
  }
};

// Glides the list up and down a few rows on its own, until someone drags it.
struct DemoListMotion : Component {
  Ref<RecycleList> list;
  float last = 0.0f;
  bool userScrolled = false;
  void update() override {
    RecycleList* l = list.get();
    if (!l || userScrolled) return;
    // The offset is compared with the one left by the previous update. A difference above 0.5
    // means something else moved the list, and the glide then stops for good.
    if (std::abs(l->scrollOffset() - last) > 0.5f) {
      userScrolled = true;
      return;
    }
    const float rows = 6.0f * (l->cellSize + l->spacing);
    // The cosine swings between 0 and 1 over about 12.6 s. With cells of 84 and spacing of 10, the
    // list travels 6 * 94 = 564 units down and back, or less if it is too short to scroll that
    // far.
    last = std::min(l->maxScroll(), rows * (0.5f - 0.5f * std::cos(float(Time::unscaledTime()) * 0.5f)));
    l->scrollTo(last);
    // Reads back what the list accepted. If it adjusted the requested offset, keeping the request
    // would make the next update mistake the difference for a drag.
    last = l->scrollOffset();
  }
};

// Three buttons that ask the advert service for each kind of advert. A button takes one
// press until its request is answered.
struct DemoAdverts : Component {
  Ref<Button> reward, next, banner, away;
  Ref<Text> coins, status;
  bool bannerOn = false;
  void start() override {
    hook(reward, [this] { Reward(); });
    hook(next, [this] { Next(); });
    hook(banner, [this] { Banner(); });
    // As if the window were minimised and brought back: the app-open advert's moment.
    hook(away, [] {
      if (Engine* e = Engine::current()) {
        e->setPaused(true);
        e->setPaused(false);
      }
    });
    showCoins();
  }
  void hook(Ref<Button>& b, std::function<void()> fn) {
    // A button that was not assigned is skipped, so the others still work.
    if (auto* button = b.get()) button->onClick.add(std::move(fn));
  }
  void say(const char* what) {
    trace("demo.ads", "event", what);
    if (auto* t = status.get()) t->setText(what);
  }
  void showCoins() {
    if (auto* t = coins.get()) t->setText("Coins " + std::to_string(Wallet::Coin()));
  }
  void Reward() {
    Button* b = reward.get();
    if (!b || !b->interactable) return;
    // Disabled before the request goes out: if the answer came during the call, disabling
    // afterwards would undo the callback's re-enable and leave the button dead.
    b->interactable = false;
    Ref<Button> button(b);
    const bool shown = AdsControllerExtension::ShowReward(
        [this, button] {
          // The grant receives the new total and not the 50 alone: a balance of 120 passes 170.
          // The label is refreshed afterwards so that it reads the updated wallet.
          GrantAfterReward(PreferencesManager::COIN_KEY_PREF, Wallet::SaturatingAdd(Wallet::Coin(), 50));
          showCoins();
          say("rewarded");
          if (auto* bb = button.get()) bb->interactable = true;
        },
        Ref<GameObject>(&gameObject()));
    // A refused request needs its own way back, since the button was already disabled above.
    if (!shown) {
      b->interactable = true;
      say("no advert ready");
    }
  }
  void Next() {
    Button* b = next.get();
    if (!b || !b->interactable) return;
    b->interactable = false;
    Ref<Button> button(b);
    // Unlike Reward() there is no result to test here; the callback alone reports the end of the
    // request and gives the button back.
    AdsControllerExtension::ShowInter([this, button] {
      say("continued");
      if (auto* bb = button.get()) bb->interactable = true;
    });
  }
  void Banner() {
    // The state flips first, so the call and the message below both describe the new state.
    bannerOn = !bannerOn;
    if (bannerOn) AdsControllerExtension::ShowBanner();
    else AdsControllerExtension::HideBanner();
    say(bannerOn ? "banner on" : "banner off");
  }
};

// The layer only the preview camera draws, and where its stage stands (far from the track).
constexpr int kPreviewLayer = 8;
const vec3 kPreviewStage{400.0f, 0.0f, 400.0f};

Camera& addMainCamera(World& w) {
  auto& camObj = w.create("Main Camera");
  auto& cam = camObj.addComponent<Camera>();
  cam.isMain = true;
  cam.fov = 55;
  // No position is set for this camera, because the brain moves it to the live virtual camera. The
  // 0.8 s blend fits well inside the director's 3 s interval.
  camObj.addComponent<CameraBrain>().blendTime = 0.8f;
  return cam;
}

GameObject& addStage(World& w) {
  auto& stage = w.create("Stage");
  spawnPrimitive(w, &stage, "Ground", "plane", vec3(0, 0, 0), vec3(80, 1, 80), ui::hex(0x8fd46a));
  spawnPrimitive(w, &stage, "Pond", "cylinder", vec3(0, 0.02f, 0), vec3(14, 0.04f, 14), ui::hex(0x6cc6f0));
  return stage;
}

// A loop track: four Bezier quarter arcs around the pond.
SplinePath& addTrack(World& w, GameObject& stage) {
  auto& track = w.create("Track", &stage);
  auto& path = track.addComponent<SplinePath>();
  // 0.5523 is the usual handle length for drawing a quarter circle with a cubic Bezier curve; for
  // r = 11 it gives k of about 6.08. The points run anchor, handle, handle, anchor, so four arcs
  // take 4 * 3 + 1 = 13 points, and the last repeats the first to close the loop.
  const float r = 11, k = 0.5523f * r;
  path.setBezier({{r, 0.1f, 0}, {r, 0.1f, k}, {k, 0.1f, r}, {0, 0.1f, r}, {-k, 0.1f, r}, {-r, 0.1f, k},
                  {-r, 0.1f, 0}, {-r, 0.1f, -k}, {-k, 0.1f, -r}, {0, 0.1f, -r}, {k, 0.1f, -r}, {r, 0.1f, -k},
                  {r, 0.1f, 0}});
  for (int i = 0; i < 48; ++i) {
    // Tiles are spaced by distance along the path, about 69 / 48 = 1.44 apart. Each is 1.6 long,
    // so neighbours overlap a little and leave no gaps on the bends.
    float d = path.length() * i / 48.0f;
    auto& tile = spawnPrimitive(w, &stage, "TrackTile", "box", path.pointAt(d) - vec3(0, 0.08f, 0), vec3(2.6f, 0.1f, 1.6f),
                       i % 2 ? ui::hex(0xf7e2b5) : ui::hex(0xf1d39a));
    tile.transform().setRotation(path.rotationAt(d));
  }
  return path;
}

GameObject& addRunner(World& w, GameObject& stage, SplinePath& path) {
  auto& runner = spawnModelRig(w, &stage, "runner", "Runner");
  runner.addComponent<Animator>("runner").setTrigger("Jogging");
  runner.addComponent<DemoRunner>().path.reset(&path);
  runner.addComponent<Body>(true);
  // The sphere is centred 1 above the runner's origin, the same height as the coins above the
  // path. With radii of 0.8 and 0.7, contact starts when the centres are 1.5 apart.
  runner.addComponent<Volume>().asSphere(0.8f, vec3(0, 1, 0)).trigger = true;
  return runner;
}

void addCoins(World& w, GameObject& stage, SplinePath& path, DemoSounds& sounds) {
  for (int i = 0; i < 6; ++i) {
    // The half step keeps coins away from distance 0, where the runner starts: on a 69 unit track
    // they stand at about 5.8, 17.3, 28.8 and so on.
    float d = path.length() * (i + 0.5f) / 6.0f;
    auto& coin = w.create("Coin" + std::to_string(i), &stage);
    coin.transform().setPosition(path.pointAt(d) + vec3(0, 1.0f, 0));
    // The model sits on a child so that DemoCoin can hide, spin and scale it without disturbing
    // the contact sphere on the coin itself.
    auto& look = w.create("Look", &coin);
    look.addComponent<ModelRenderer>().setModel("coin");
    auto& vol = coin.addComponent<Volume>().asSphere(0.7f);
    vol.trigger = true;
    auto& fx = coin.addComponent<ParticleEffect>("collect");
    // The burst must wait for DemoCoin to restart it; otherwise it would go off as the scene
    // starts.
    fx.setPlayOnEnable(false);
    auto& c = coin.addComponent<DemoCoin>();
    c.look.reset(&look);
    c.burst.reset(&fx);
    c.sounds.reset(&sounds);
  }
}

// Ease columns on an island in the pond.
void addEaseColumns(World& w, GameObject& stage) {
  const std::pair<Ease, const char*> eases[] = {{Ease::Linear, "linear"},     {Ease::InOutSine, "inOutSine"},
                                                {Ease::OutCubic, "outCubic"}, {Ease::OutBack, "outBack"},
                                                {Ease::OutBounce, "outBounce"}, {Ease::OutExpo, "outExpo"}};
  const unsigned colors[] = {0xff6b6b, 0xffa94d, 0xffd43b, 0x69db7c, 0x4dabf7, 0xb197fc};
  // Both tables above are read by the same index, so they need an entry for each of the six
  // columns. Columns stand 2 apart from x = -5 to 5.
  for (int i = 0; i < 6; ++i) {
    auto& col = spawnPrimitive(w, &stage, "Ease", "rounded_box", vec3(-5 + i * 2.0f, 0.6f, 0), vec3(1.2f), ui::hex(colors[i]), vec3(0.0f), true);
    auto& b = col.addComponent<EaseBouncer>();
    b.ease = eases[i].first;
    b.label = eases[i].second;
  }
}

// Confetti bursts behind the pond when the interface wheel stops.
ParticleEffect& addWheelConfetti(World& w, GameObject& stage) {
  auto& confettiRoot = w.create("WheelConfetti", &stage);
  confettiRoot.transform().setLocalPosition(vec3(0, 4.5f, 16));
  auto& confetti = confettiRoot.addComponent<ParticleEffect>("confetti");
  confetti.setPlayOnEnable(false);
  return confetti;
}

// Cameras: a wide view and a close follow of the runner with handheld noise.
void addVirtualCameras(World& w, GameObject& runner) {
  auto& wide = w.create("WideCam").addComponent<VirtualCamera>();
  wide.gameObject().transform().setPosition(vec3(0, 20, -26));
  wide.gameObject().transform().lookAt(vec3(0, 0, 2));
  // CameraDirector switches by moving the close camera to either side of this value, so a change
  // here must keep it between 0 and 20.
  wide.priority = 10;
  auto& close = w.create("CloseCam").addComponent<VirtualCamera>();
  close.follow.reset(&runner);
  close.lookAt.reset(&runner);
  close.followOffset = vec3(0, 5, -7);
  // The offset turns with the runner, which keeps the camera behind it all the way round the loop.
  // A fixed world offset would show the runner from the front on the far side.
  close.binding = VirtualCamera::Binding::TargetLocal;
  close.noise.amplitudeGain = 1.0f;
  close.noise.frequencyGain = 1.0f;
  auto& director = w.create("Director").addComponent<CameraDirector>();
  director.wide.reset(&wide);
  director.close.reset(&close);
}

// The interface canvas with a small caption strip.
GameObject& addCanvasAndBanner(World& w) {
  auto& canvas = ui::canvas(w, "DemoHUD", 10);
  auto& banner = ui::node(w, canvas, "Banner", {0.5f, 1.0f}, {0, -130}, {900, 150});
  ui::image(banner, ui::hex(0xffffff, 0.85f), 60);
  ui::text(ui::fill(w, banner, "Title"), "Engine services", 72, ui::hex(0x3b2f5c));
  return canvas;
}

// The prize wheel, drawn by the interface: wedges are rects turned about the hub.
void addPrizeWheel(World& w, GameObject& canvas, ParticleEffect& confetti, DemoSounds& sounds) {
  auto& wheelPanel = ui::node(w, canvas, "WheelPanel", {1.0f, 0.0f}, {-250, 300}, {440, 440});
  // The wedges and hub are children of the disc and turn with it. The pointer belongs to the
  // panel, so it stays still at the top.
  auto& disc = ui::node(w, wheelPanel, "Disc", {0.5f, 0.5f}, {0, 0}, {420, 420});
  ui::image(disc, ui::hex(0xffffff, 0.9f), 210);
  const unsigned wedgeColors[] = {0xff6b6b, 0xffd43b, 0x4dabf7, 0x69db7c};
  const char* labels[] = {"Coins", "Meat", "Key", "Fish", "Coins", "Pig", "Key", "Gem"};
  for (int i = 0; i < 8; ++i) {
    // Piece i sits i * 45 degrees clockwise from the top.
    auto& wedge = ui::node(w, disc, "Wedge", {0.5f, 0.5f}, {0, 0}, {120, 195});
    // The pivot at the bottom centre makes the wedge turn about the hub and not about its own
    // middle. Wedge 2, turned by -90 degrees, therefore points to the right.
    wedge.getComponent<RectNode>()->pivot = vec2(0.5f, 0.0f);
    wedge.transform().setLocalEulerAngles(vec3(0, 0, -45.0f * i));
    ui::image(wedge, ui::hex(wedgeColors[i % 4]), 40);
    auto& label = ui::node(w, wedge, "Label", {0.5f, 1.0f}, {0, -50}, {160, 60});
    ui::text(label, labels[i], 34, ui::hex(0x3b2f5c));
  }
  ui::image(ui::node(w, disc, "Hub", {0.5f, 0.5f}, {0, 0}, {90, 90}), ui::hex(0xffffff), 45);
  auto& pointer = ui::node(w, wheelPanel, "Pointer", {0.5f, 1.0f}, {0, -10}, {56, 56});
  pointer.transform().setLocalEulerAngles(vec3(0, 0, 45));
  ui::image(pointer, ui::hex(0xff4d6d), 8);
  auto& wheel = disc.addComponent<PrizeWheel>();
  // Pieces must be added in the order of the wedges, or the reported piece would not match the one
  // under the pointer. Piece 2 is "Key" with amount 30 and chance 3. Labels repeat, so kind
  // carries the index that tells two "Coins" pieces apart.
  for (int i = 0; i < 8; ++i) {
    PrizeWheel::Piece p;
    p.label = labels[i];
    p.kind = i;
    p.amount = 10 * (i + 1);
    p.chance = 1.0f + (i % 3);
    wheel.pieces.push_back(p);
  }
  wheel.spinDuration = 3.0f;
  auto& wd = disc.addComponent<WheelDemo>();
  wd.wheel.reset(&wheel);
  wd.confetti.reset(&confetti);
  wd.sounds.reset(&sounds);
}

// A card with a live preview: a camera far away sees only the preview layer and
// draws a spinning model into a 256 x 256 target the card's image shows.
void addPreviewCard(World& w, GameObject& canvas, Camera& mainCamera) {
  auto& previewStage = w.create("PreviewStage");
  previewStage.transform().setPosition(kPreviewStage);
  auto& model = spawnModel(w, &previewStage, "PreviewModel", "monster", vec3(0), 0.0f, 1.0f);
  model.addComponent<Spinner>();
  spawnPrimitive(w, &previewStage, "PreviewFloor", "cylinder", vec3(0, -0.05f, 0), vec3(2.4f, 0.1f, 2.4f),
                 ui::hex(0xffe8a3));
  // Applied to the children too, so it has to follow the creation of the model and floor; an
  // object added later would stay off the preview layer.
  previewStage.setLayer(kPreviewLayer, true);
  // Clears the layer's bit in the main camera's mask, while the preview camera below gets that bit
  // alone. Each camera thus skips what the other one is meant to show.
  mainCamera.cullingMask &= ~(1u << kPreviewLayer);
  auto& previewCamObj = w.create("PreviewCamera", &previewStage);
  previewCamObj.transform().setPosition(kPreviewStage + vec3(0, 1.6f, -3.6f));
  previewCamObj.transform().lookAt(kPreviewStage + vec3(0, 0.6f, 0));
  auto& previewCam = previewCamObj.addComponent<Camera>();
  previewCam.fov = 40;
  previewCam.cullingMask = 1u << kPreviewLayer;
  previewCam.targetClear = ui::hex(0xbfe3ff);
  // Without a render world no target is created, and the card keeps its plain white picture.
  if (RenderWorld* rw = RenderWorld::current()) {
    const RenderTargetId target = rw->createRenderTarget(256, 256);
    previewCam.setTarget(target, rw->renderTargetSize(target));
  }
  auto& card = ui::node(w, canvas, "PreviewCard", {0.0f, 0.0f}, {230, 320}, {380, 460});
  ui::image(card, ui::hex(0xffffff, 0.9f), 40);
  auto& picture = ui::node(w, card, "Preview", {0.5f, 1.0f}, {0, -180}, {320, 320});
  // The target is read here, so the preview camera must have received it before the card is made.
  ui::image(picture, ui::hex(0xffffff), 24).renderTarget = previewCam.target;
  ui::text(ui::node(w, card, "Caption", {0.5f, 0.0f}, {0, 60}, {340, 70}), "Preview", 48, ui::hex(0x3b2f5c));
}

// A name field under the caption: a press focuses it, then typed text goes in.
void addNameField(World& w, GameObject& canvas) {
  auto& fieldObj = ui::node(w, canvas, "NameField", {0.5f, 1.0f}, {0, -290}, {640, 110});
  ui::image(fieldObj, ui::hex(0xffffff, 0.92f), 30, true);
  auto& field = fieldObj.addComponent<InputField>();
  field.characterLimit = 16;
  // The typed text and the hint share one rectangle, size and alignment, so typing begins exactly
  // where the hint stood.
  auto& typed = ui::text(ui::fill(w, fieldObj, "Text", 34), "", 48, ui::hex(0x3b2f5c));
  typed.align = TextAlign::Left;
  field.display = typed;
  auto& hint = ui::text(ui::fill(w, fieldObj, "Placeholder", 34), "Type a name", 48, ui::hex(0x3b2f5c, 0.45f));
  hint.align = TextAlign::Left;
  field.placeholder = hint;
}

// A recycling list of 30 pets on the left, clipped to its panel.
void addPetList(World& w, GameObject& canvas) {
  auto& listObj = ui::node(w, canvas, "PetList", {0.0f, 0.5f}, {200, 150}, {320, 560});
  ui::image(listObj, ui::hex(0xffffff, 0.55f), 0, true);
  auto& rows = listObj.addComponent<DemoPetRows>();
  auto& list = listObj.addComponent<RecycleList>();
  list.cellSize = 84;
  list.spacing = 10;
  // Creates an empty cell; DemoPetRows::setCell later fills in colour and text. The label must
  // remain the first child, because setCell looks for it there.
  list.init(rows, [](World& world, GameObject* parent) -> GameObject& {
    auto& cell = world.create("Row", parent);
    cell.addComponent<RectNode>();
    ui::image(cell, ui::hex(0xffffff), 24);
    ui::text(ui::fill(world, cell, "Name", 10), "", 40, ui::hex(0x3b2f5c));
    return cell;
  });
  listObj.addComponent<DemoListMotion>().list = list;
}

// Advert buttons on the right; the advert service is built once for the process.
void addAdvertButtons(World& w, GameObject& canvas) {
  // A seed from the command line is passed on; without one, nullopt leaves the choice to the
  // service.
  BuildAdsServices(w, {gameOptions().seedGiven ? std::optional(gameOptions().seed) : std::nullopt});
  auto& adverts = ui::node(w, canvas, "Adverts", {1.0f, 0.5f}, {-230, 40}, {420, 580});
  ui::image(adverts, ui::hex(0xffffff, 0.55f), 30);
  auto& demoAds = adverts.addComponent<DemoAdverts>();
  demoAds.coins = ui::text(ui::node(w, adverts, "Coins", {0.5f, 1.0f}, {0, -50}, {380, 70}), "", 44, ui::hex(0x3b2f5c));
  auto adButton = [&](const char* name, const char* label, float y, unsigned color) {
    auto& o = ui::node(w, adverts, name, {0.5f, 1.0f}, {0, y}, {380, 96});
    ui::image(o, ui::hex(color), 48, true);
    ui::text(ui::fill(w, o, "Label"), label, 40, ui::hex(0xffffff), 3, ui::hex(0x3b2f5c));
    return Ref<Button>(&o.addComponent<Button>());
  };
  // DemoAdverts::start() attaches the clicks through these fields, so they must be assigned before
  // the component starts. The 110 step leaves 14 units between buttons 96 high.
  demoAds.reward = adButton("WatchAdvert", "Watch: +50", -150, 0x40c057);
  demoAds.next = adButton("NextScreen", "Next screen", -260, 0x4dabf7);
  demoAds.banner = adButton("Banner", "Banner", -370, 0xb197fc);
  demoAds.away = adButton("LeaveAndReturn", "Leave & return", -480, 0xff922b);
  demoAds.status = ui::text(ui::node(w, adverts, "Status", {0.5f, 0.0f}, {0, 30}, {380, 50}), "", 32, ui::hex(0x3b2f5c));
}

void playTheme(DemoSounds& sounds) {
  // The theme loops on the same source that DemoSounds::play uses for its one-shots. Without an
  // audio system or a source the scene simply runs without music.
  if (Audio* a = Audio::current()) {
    if (auto* s = sounds.source.get()) {
      s->setClip(a->clip("theme"));
      s->setLoop(true);
      s->setVolume(0.4f);
      s->play();
    }
  }
}

}  // namespace

void buildServicesDemoScene(World& w, const Scene&) {
  Camera& cam = addMainCamera(w);
  auto& sounds = w.create("Sounds").addComponent<DemoSounds>();
  GameObject& stage = addStage(w);
  SplinePath& path = addTrack(w, stage);
  GameObject& runner = addRunner(w, stage, path);
  addCoins(w, stage, path, sounds);
  addEaseColumns(w, stage);
  ParticleEffect& confetti = addWheelConfetti(w, stage);
  addVirtualCameras(w, runner);
  GameObject& canvas = addCanvasAndBanner(w);
  addPrizeWheel(w, canvas, confetti, sounds);
  addPreviewCard(w, canvas, cam);
  addNameField(w, canvas);
  addPetList(w, canvas);
  addAdvertButtons(w, canvas);
  playTheme(sounds);
}

}  // namespace petloom
