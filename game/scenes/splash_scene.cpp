/*
 * Builds the start-up screen in code, back to front: background, glow discs, mascot, title and
 * progress bar. Two components on the root canvas then do the work, one holding the display
 * settings and the other loading the gameplay scene. The loader knows the bar only through a
 * callback, which passes its progress value on to the fill image.
 */
#include "game/scenes/splash_scene.h"

#include "engine/scene/game_object.h"
#include "engine/ui/progress_bar.h"
#include "game/core/avoid_native_resolution.h"
#include "game/core/splash_scene_loader.h"
#include "game/scenes/ui_build.h"

namespace petloom {

using engine::vec2;

void buildSplashScene(engine::World& w, const engine::Scene&) {
  auto& root = ui::canvas(w, "Splash", 0);
  // Order matters from here on: later nodes are meant to cover earlier ones, as the belly does the
  // body and the shines do the eyes.
  ui::image(ui::fill(w, root, "Background"), ui::hex(0xffb347));
  // Soft sun-like discs behind the title.
  ui::image(ui::node(w, root, "GlowBig", {0.5f, 0.62f}, {0, 0}, {1300, 1300}), ui::hex(0xffd27a, 0.55f), 650);
  ui::image(ui::node(w, root, "GlowSmall", {0.5f, 0.62f}, {0, 0}, {860, 860}), ui::hex(0xffe6a8, 0.7f), 430);

  // The mascot: a round pet made of discs.
  auto& pet = ui::node(w, root, "Mascot", {0.5f, 0.62f}, {0, 40}, {420, 380});
  ui::image(ui::node(w, pet, "EarL", {0.2f, 0.9f}, {0, 0}, {120, 150}), ui::hex(0xff8a3d), 60);
  ui::image(ui::node(w, pet, "EarR", {0.8f, 0.9f}, {0, 0}, {120, 150}), ui::hex(0xff8a3d), 60);
  // A corner radius of half the shorter side gives the round ends: the body is 380 high, so 190.
  ui::image(ui::fill(w, pet, "Body"), ui::hex(0xffa94d), 190);
  ui::image(ui::node(w, pet, "Belly", {0.5f, 0.32f}, {0, 0}, {240, 170}), ui::hex(0xffe3b8), 85);
  ui::image(ui::node(w, pet, "EyeL", {0.33f, 0.62f}, {0, 0}, {56, 72}), ui::hex(0x3a2a3a), 28);
  ui::image(ui::node(w, pet, "EyeR", {0.67f, 0.62f}, {0, 0}, {56, 72}), ui::hex(0x3a2a3a), 28);
  // Offset from the eye's centre by anchor and pixels together: 0.02 * 420 + 6 = 14.4 to the right
  // and 0.04 * 380 + 10 = 25.2 up.
  ui::image(ui::node(w, pet, "ShineL", {0.35f, 0.66f}, {6, 10}, {18, 18}), ui::hex(0xffffff), 9);
  ui::image(ui::node(w, pet, "ShineR", {0.69f, 0.66f}, {6, 10}, {18, 18}), ui::hex(0xffffff), 9);
  ui::image(ui::node(w, pet, "CheekL", {0.2f, 0.45f}, {0, 0}, {60, 36}), ui::hex(0xff6f7d, 0.6f), 18);
  ui::image(ui::node(w, pet, "CheekR", {0.8f, 0.45f}, {0, 0}, {60, 36}), ui::hex(0xff6f7d, 0.6f), 18);

  auto& title = ui::node(w, root, "Title", {0.5f, 0.36f}, {0, 0}, {1000, 240});
  ui::text(title, "Petloom", 210, ui::hex(0xffffff), 10, ui::hex(0x8a3b12)).shadowOffset = vec2(0, -12);
  // Shares the title's anchor. The title reaches 120 below it and the tagline starts at 170 - 40 =
  // 130, which leaves a gap of 10.
  auto& tagline = ui::node(w, root, "Tagline", {0.5f, 0.36f}, {0, -170}, {1000, 80});
  ui::text(tagline, "run · stack · evolve", 58, ui::hex(0x7a3510));

  auto& barBack = ui::node(w, root, "ProgressBar", {0.5f, 0.14f}, {0, 0}, {760, 64});
  ui::image(barBack, ui::hex(0x7a3510, 0.35f), 32);
  // The inset of 8 matches the radii, 32 - 8 = 24, so the border keeps an even width around the
  // corners.
  auto& fillObj = ui::fill(w, barBack, "Fill", 8);
  auto& fill = ui::image(fillObj, ui::hex(0x7be07b), 24);
  fill.fill = engine::FillMethod::Horizontal;
  // Starts empty, so no full bar shows before the first progress value arrives.
  fill.fillAmount = 0;
  auto& bar = barBack.addComponent<engine::ProgressBar>(fill);

  // Display settings: full native size on the desktop, a 60 fps cap, never sleep.
  auto& display = root.addComponent<AvoidNativeResolution>();
  display.totalChange = 1;
  display.overideScale = 1.0f;
  display.perfectFps = 60;
  display.fullScreen = false;

  auto& loader = root.addComponent<SplashSceneLoader>();
  loader.sceneLoad = "GameplayScene";
  loader.loadTime = 1.5f;
  // The callback holds a Ref, not a reference to the local, so a progress value that comes after
  // the bar is destroyed is ignored.
  engine::Ref<engine::ProgressBar> barRef(bar);
  loader.progressBar = [barRef](float v) {
    if (auto* b = barRef.get()) b->setValue(v);
  };
}

}  // namespace petloom
