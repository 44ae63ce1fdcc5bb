#include "game/scenes/fight_scene.h"

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/core/singleton_scene_manager.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec3;

// Far from the main level, so nothing of it shows behind the arena.
const vec3 kArenaOrigin{0.0f, 0.0f, 1000.0f};

GameObject& primitive(engine::World& w, GameObject& parent, const char* name, const char* mesh, vec3 pos, vec3 size,
                      unsigned rgb) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(size);
  engine::Material m;
  m.baseColor = ui::hex(rgb);
  o.addComponent<engine::ModelRenderer>().setMesh(mesh, m);
  return o;
}

void button(engine::World& w, GameObject& parent, const char* name, const char* label, float x, unsigned rgb,
            FightScenePlaceholder& fight, std::uint8_t status) {
  auto& b = ui::node(w, parent, name, {0.5f, 0.12f}, {x, 0}, {300, 140});
  ui::image(b, ui::hex(rgb), 40, true);
  ui::text(ui::fill(w, b, "Label"), label, 56, ui::hex(0xffffff), 4, ui::hex(0x3a2a3a));
  engine::Ref<FightScenePlaceholder> ref(fight);
  b.addComponent<engine::Button>([ref, status] {
    if (auto* f = ref.get()) f->End(status);
  });
}

}  // namespace

void FightScenePlaceholder::start() { engine::Time::setTimeScale(1); }

void FightScenePlaceholder::End(std::uint8_t battleStatus) {
  if (!SingletonSceneManager::HasInstance()) {
    engine::Log::warn("Fight-Scene: no scene manager; the battle cannot hand its outcome back");
    return;
  }
  auto* manager = SingletonSceneManager::Instance();
  manager->battleStatus = battleStatus;
  manager->UnloadAdditivePokemonScene();
}

void buildFightScene(engine::World& w, const engine::Scene&) {
  auto& arena = w.create("FightArena");
  arena.transform().setLocalPosition(kArenaOrigin);
  primitive(w, arena, "Floor", "cylinder", vec3(0, -0.1f, 0), vec3(14, 0.2f, 14), 0xc9a66b);
  primitive(w, arena, "Ring", "torus", vec3(0, 0.05f, 0), vec3(12, 0.3f, 12), 0xffffff);
  primitive(w, arena, "PlayerSpot", "cylinder", vec3(0, 0.02f, -3.5f), vec3(2.4f, 0.05f, 2.4f), 0x5fa8ff);
  primitive(w, arena, "TrainerSpot", "cylinder", vec3(0, 0.02f, 3.5f), vec3(2.4f, 0.05f, 2.4f), 0xff6f7d);
  primitive(w, arena, "PlayerFighter", "sphere", vec3(0, 0.9f, -3.5f), vec3(1.6f), 0x7be07b);
  primitive(w, arena, "TrainerFighter", "sphere", vec3(0, 0.9f, 3.5f), vec3(1.6f), 0xffa94d);

  auto& camObj = w.create("Fight Camera", &arena);
  camObj.transform().setLocalPosition(vec3(9, 7, 0));
  camObj.transform().lookAt(kArenaOrigin + vec3(0, 0.8f, 0));
  auto& camera = camObj.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fov = 50.0f;

  auto& canvas = ui::canvas(w, "FightScene", 10);
  auto& fight = canvas.addComponent<FightScenePlaceholder>();
  auto& title = ui::node(w, canvas, "Title", {0.5f, 0.86f}, {0, 0}, {1000, 160});
  ui::text(title, "Trainer battle", 110, ui::hex(0xffffff), 8, ui::hex(0x3a2a3a));
  button(w, canvas, "Win", "Win", -340, 0x3fb950, fight, SingletonSceneManager::BATTLE_WIN);
  button(w, canvas, "Lose", "Lose", 0, 0xe5534b, fight, SingletonSceneManager::BATTLE_LOSE);
  button(w, canvas, "Decline", "Decline", 340, 0x8b949e, fight, SingletonSceneManager::BATTLE_NONE);
}

}  // namespace petloom
