#include "game/scenes/gameplay_scene.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/device/rng.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/core/gameplay_controller.h"
#include "game/core/singleton_scene_manager.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;

Color hex(unsigned rgb) {
  return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
}

GameObject& prop(engine::World& w, GameObject* parent, const char* name, const char* model, vec3 pos, float yaw = 0,
                 float scale = 1) {
  auto& o = w.create(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalEulerAngles(vec3(0, yaw, 0));
  o.transform().setLocalScale(vec3(scale));
  o.addComponent<engine::ModelRenderer>().setModel(model);
  return o;
}

GameObject& block(engine::World& w, GameObject* parent, const char* name, const char* mesh, vec3 pos, vec3 size,
                  Color color, bool shadow = false) {
  auto& o = w.create(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(size);
  engine::Material m;
  m.baseColor = color;
  auto& r = o.addComponent<engine::ModelRenderer>();
  r.setMesh(mesh, m);
  r.castShadow = shadow;
  return o;
}

// Turns and bobs a pickup so it catches the eye.
struct Showcase : engine::Component {
  float phase = 0;
  vec3 base{0.0f};
  void start() override { base = transform().localPosition(); }
  void update() override {
    phase += engine::Time::deltaTime();
    transform().setLocalEulerAngles(vec3(0, std::fmod(phase * 120.0f, 360.0f), 0));
    transform().setLocalPosition(base + vec3(0, 0.15f * std::sin(phase * 3.0f), 0));
  }
};

// The flow's four views: before the run, during it, and the two inspection close-ups.
engine::VirtualCamera& viewpoint(engine::World& w, GameObject& parent, const char* name, vec3 pos, vec3 target,
                                 float fov) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  o.transform().lookAt(target);
  auto& v = o.addComponent<engine::VirtualCamera>();
  v.lens.fov = fov;
  return v;
}

}  // namespace

void buildGameplayScene(engine::World& w, const engine::Scene&) {
  // Everything that must not be seen or updated while a battle is up lives under
  // this root; the scene manager hides it for the battle.
  auto& gameplay = w.create("Gameplay");
  auto& cam = w.create("Main Camera", &gameplay);
  cam.transform().setLocalPosition(vec3(0, 7.5f, -8.5f));
  cam.transform().lookAt(vec3(0, 1.2f, 7.0f));
  auto& camera = cam.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fov = 55.0f;

  auto& level = w.create("Level", &gameplay);
  block(w, &level, "Ground", "plane", vec3(0, 0, 60), vec3(90, 1, 260), hex(0x86d45f));
  block(w, &level, "Road", "box", vec3(0, 0.05f, 60), vec3(7, 0.1f, 200), hex(0xf7e2b5));
  block(w, &level, "EdgeLeft", "rounded_box", vec3(-3.75f, 0.25f, 60), vec3(0.5f, 0.5f, 200), hex(0xff8fb1));
  block(w, &level, "EdgeRight", "rounded_box", vec3(3.75f, 0.25f, 60), vec3(0.5f, 0.5f, 200), hex(0xff8fb1));

  auto& runner = prop(w, &level, "Runner", "runner", vec3(0, 0.1f, 0));
  prop(w, &runner, "Cart", "cart", vec3(0, 0, -1.9f));
  prop(w, &level, "Pet", "pet", vec3(1.4f, 0.1f, -0.6f), 0, 0.8f);

  const char* pickups[] = {"coin", "meat", "fish", "coin", "pig", "coin", "key", "meat"};
  for (int i = 0; i < 8; ++i) {
    float x = (i % 3 - 1) * 2.0f;
    auto& p = prop(w, &level, "Pickup", pickups[i], vec3(x, 0.7f, 5.0f + i * 3.0f));
    p.addComponent<Showcase>().phase = i * 0.7f;
  }
  prop(w, &level, "Barrier", "barrier", vec3(-1.5f, 0.1f, 17.0f));
  prop(w, &level, "Monster", "monster", vec3(1.8f, 0.1f, 26.0f), 180);

  // Trees scattered along both sides, always the same for a given build.
  engine::Rng trees(2024);
  for (int i = 0; i < 26; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    float x = side * trees.range(6.5f, 16.0f);
    float z = -6.0f + i * 3.2f + trees.range(-1.0f, 1.0f);
    prop(w, &level, "Tree", "tree", vec3(x, 0, z), trees.range(0.0f, 360.0f), trees.range(0.8f, 1.4f));
  }

  auto& views = w.create("Cameras", &gameplay);
  auto& cameraBegin = viewpoint(w, views, "CameraBegin", vec3(0, 4.5f, -6.5f), vec3(0, 1.0f, 2.0f), 50.0f);
  auto& cameraGameplay = viewpoint(w, views, "CameraGameplay", vec3(0, 7.5f, -8.5f), vec3(0, 1.2f, 7.0f), 55.0f);
  auto& cameraCharacter =
      viewpoint(w, views, "CameraCharacterInspect", vec3(0, 1.6f, 3.2f), vec3(0, 1.0f, 0), 40.0f);
  auto& cameraPet = viewpoint(w, views, "CameraPetFollowInspect", vec3(1.4f, 1.3f, 2.2f), vec3(1.4f, 0.6f, -0.6f), 40.0f);

  auto& flow = w.create("GameplayController");
  auto& controller = flow.addComponent<GameplayController>();
  controller.cameraBegin.reset(&cameraBegin);
  controller.cameraGameplay.reset(&cameraGameplay);
  controller.cameraCharacterInspect.reset(&cameraCharacter);
  controller.cameraPetFollowInspect.reset(&cameraPet);

  // Process-wide services; each keeps one instance across scene changes.
  auto& sceneManager = w.create("SingletonSceneManager");
  sceneManager.addComponent<SingletonSceneManager>().gameplayScene.reset(&gameplay);
  w.create("AnalyticsManager").addComponent<AnalyticsManager>();
}

}  // namespace petloom
