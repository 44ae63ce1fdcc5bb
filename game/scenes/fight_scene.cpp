/*
 * Builds the fight scene in one pass: objects and components are made first, then joined through
 * Init calls that take Parts structs full of references. The arena, actors and cameras hang under
 * one root placed at kArenaOrigin, while the interface comes from BuildFightInterface on a canvas
 * of its own. One object pool on the root is shared by the interface, the gameplay and both battle
 * pools. The steps run in a fixed order: the trainer template before the trainers, the gameplay
 * component before the interface, and PrepareBattle after the last Init.
 */
#include "game/scenes/fight_scene.h"

#include <array>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "game/audio/audio_scene_setup.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/device/rng.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_arena.h"
#include "game/battle/battle_object_store.h"
#include "game/battle/battle_opponent.h"
#include "game/battle/battle_text_icons.h"
#include "game/battle/battle_trainer_template.h"
#include "game/battle/pokemon_camera.h"
#include "game/battle/pokemon_canvas.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_pool.h"
#include "game/battle/pokemon_trainer.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/battle/pvp_names.h"
#include "engine/render/render_world.h"
#include "game/data/game_configs_so.h"
#include "game/meta/desktop_keys.h"
#include "game/meta/key_focus_build.h"
#include "game/scenes/fight_scene_ui.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec3;

// Far from the main level, so nothing of it shows behind the arena.
const vec3 kArenaOrigin{0.0f, 0.0f, 1000.0f};
// Half the gap between the two fighters: the stand points and their coloured spots lie at -3.4 and
// 3.4. The trainers and the two close end views are offset from it as well, so they move along
// when it changes.
constexpr float kStandZ = 3.4f;

GameObject& standPoint(engine::World& w, GameObject& parent, const char* name, float z, float yaw) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(vec3(0.0f, 0.0f, z));
  o.transform().setLocalEulerAngles(vec3(0.0f, yaw, 0.0f));
  return o;
}

// Makes one camera view and leaves it inactive. pos is local to parent but target is relative to
// the arena, so parent must sit at the root's origin without a turn.
engine::VirtualCamera* view(engine::World& w, GameObject& parent, const char* name, vec3 pos, vec3 target, float fov) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  // The aim depends on where the object stands, so the position is set first. lookAt needs a world
  // point, hence the added origin: target (0, 1, 0.8) becomes (0, 1, 1000.8).
  o.transform().lookAt(kArenaOrigin + target);
  auto& v = o.addComponent<engine::VirtualCamera>();
  v.lens.fov = fov;
  v.noise.profile.amplitude = 0.012f;
  v.noise.profile.angleAmplitude = 0.06f;
  v.noise.profile.frequency = 0.6f;
  o.setActive(false);
  return &v;
}

// The centres rise from -0.2 for the meadow to 0.02 for the spots, and the floor added later fits
// between at -0.05, so the flat pieces never share a plane.
void scenery(engine::World& w, GameObject& arena) {
  engine::spawnPrimitive(w, &arena, "Meadow", "plane", vec3(0, -0.2f, 0), vec3(90, 1, 90), ui::hex(0x7cc35a));
  engine::spawnPrimitive(w, &arena, "Rim", "cylinder", vec3(0, -0.12f, 0), vec3(15.4f, 0.16f, 15.4f), ui::hex(0xd9c7a1));
  engine::spawnPrimitive(w, &arena, "PlayerSpot", "cylinder", vec3(0, 0.02f, -kStandZ), vec3(2.6f, 0.04f, 2.6f),
                         ui::hex(0x5fa8ff, 0.85f));
  engine::spawnPrimitive(w, &arena, "EnemySpot", "cylinder", vec3(0, 0.02f, kStandZ), vec3(2.6f, 0.04f, 2.6f),
                         ui::hex(0xff6f7d, 0.85f));
  // A ring of stands and trees around the field.
  engine::Rng look(77);
  // Eighteen places stand 20 degrees apart on a circle of radius 11.5. The generator has its own
  // fixed seed, so the trees keep their look from battle to battle and take nothing from the
  // gameplay random stream.
  for (int i = 0; i < 18; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 18.0f;
    const vec3 at(std::sin(a) * 11.5f, 0, std::cos(a) * 11.5f);
    // Places 0, 3, 6 and so on up to 15 get trees. The other twelve get stands, turned by their
    // own angle so that the long side faces the field.
    if (i % 3 == 0)
      engine::spawnModel(w, &arena, "Tree", "tree", at, look.range(0.0f, 360.0f), look.range(1.1f, 1.6f));
    else
      engine::spawnPrimitive(w, &arena, "Stand", "roundedbox", at + vec3(0, 0.5f, 0), vec3(2.2f, 1.0f, 1.2f),
                             ui::hex(i % 2 ? 0xf4d35e : 0xee964b), vec3(0, glm::degrees(a), 0), true);
  }
}

}  // namespace

void buildFightScene(engine::World& w, const engine::Scene&) {
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  InstallTrainerTemplate();
  const BattleOpponent opponent = BattleOpponent::FromSceneManager();

  auto& root = w.create("PokemonGameplay");
  // The views add kArenaOrigin to their targets by hand, so the root must stay at exactly this
  // position.
  root.transform().setLocalPosition(kArenaOrigin);
  ObjectPool& store = root.addComponent<BattleObjectStore>().pool;
  // Escape and the back key press the battle's way home where it shows one.
  w.create("DesktopKeys", &root).addComponent<DesktopKeys>().Connect({nullptr, &BuildKeyFocus(w, &root)});

  auto& arena = w.create("Arena", &root);
  scenery(w, arena);
  auto& floor = engine::spawnPrimitive(w, &arena, "Floor", "cylinder", vec3(0, -0.05f, 0), vec3(14, 0.1f, 14),
                                       ui::hex(0xffffff));
  engine::ModelRenderer& floorRenderer = *floor.getComponent<engine::ModelRenderer>();
  floorRenderer.castShadow = false;

  GameObject& playerPoint = standPoint(w, root, "PlayerPoint", -kStandZ, 0.0f);
  GameObject& enemyPoint = standPoint(w, root, "EnemyPoint", kStandZ, 180.0f);

  // Trainers stand behind their monsters, a little to the side.
  auto trainer = [&](const char* name, vec3 pos, float yaw) -> PokemonTrainer& {
    auto& o = w.create(name, &root);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalEulerAngles(vec3(0, yaw, 0));
    w.instantiate(kTrainerTemplate, &o);
    return o.addComponent<PokemonTrainer>();
  };
  // The sums put the trainers at z -6 and 6, each 2.6 behind its stand point and on opposite sides
  // in x.
  PokemonTrainer& playerTrainer = trainer("PlayerTrainer", vec3(-1.9f, 0, -kStandZ - 2.6f), 0.0f);
  PokemonTrainer& enemyTrainer = trainer("EnemyTrainer", vec3(1.9f, 0, kStandZ + 2.6f), 180.0f);

  auto& poolObj = w.create("PokemonPool", &root);
  PokemonPool& pokemonPool = poolObj.addComponent<PokemonPool>();
  auto& fxObj = w.create("PokemonEffectPool", &root);
  auto& bgMusic = fxObj.addComponent<engine::AudioSource>();
  bgMusic.setClip("theme");
  bgMusic.setLoop(true);
  bgMusic.setVolume(0.5f);
  auto& audioSource = fxObj.addComponent<engine::AudioSource>();
  PokemonEffectPool& effectPool = fxObj.addComponent<PokemonEffectPool>();
  // The arena effects' router; the battle's own sounds above stay in its effect store.
  BuildAudioArenaController(w, &root);

  // Cameras: the render camera follows the live view.
  auto& camObj = w.create("Fight Camera", &root);
  // Same position and field of view as GameplayCamera below.
  camObj.transform().setLocalPosition(vec3(2.6f, 6.8f, -11.0f));
  auto& camera = camObj.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fov = 50.0f;
  camObj.addComponent<engine::CameraBrain>().blendTime = 0.35f;
  auto& views = w.create("Views", &root);
  PokemonCamera& pokemonCamera = views.addComponent<PokemonCamera>();
  // The views are told apart by their place in this list, so keep the order. BadgeCamera aims at x
  // -1.9 and z -6, just where the player's trainer stands, at height 1.5.
  pokemonCamera.Init(PokemonCamera::Parts{{
      view(w, views, "GameplayCamera", vec3(2.6f, 6.8f, -11.0f), vec3(0, 1.0f, 0.8f), 50.0f),
      view(w, views, "SkillPlayerCamera", vec3(-2.4f, 3.6f, -8.2f), vec3(0, 1.3f, 1.0f), 46.0f),
      view(w, views, "SkillEnemyCamera", vec3(2.6f, 3.8f, 8.4f), vec3(0, 1.3f, -1.0f), 46.0f),
      view(w, views, "SkillSpecialCamera", vec3(1.2f, 9.8f, -10.8f), vec3(0, 0.8f, 0.6f), 52.0f),
      view(w, views, "EndgameCamera", vec3(0.6f, 3.4f, -15.5f), vec3(-1.0f, 1.6f, -kStandZ - 2.0f), 44.0f),
      view(w, views, "BadgeCamera", vec3(-1.4f, 2.4f, -10.0f), vec3(-1.9f, 1.5f, -kStandZ - 2.6f), 36.0f),
  }});

  // The battle texts' inline icons exist before the screens that show them are built;
  // the pets' pictures come from the gameplay scene's icon atlas.
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && rw->renderer())
    RegisterBattleTextIcons(*rw->renderer());
  camera.cullingMask &= ~(1u << kBadgeStageLayer);  // the badge screen's set

  // The interface needs a reference to gameplay, and gameplay.Init needs the finished canvas.
  // Adding the component now and calling Init later breaks that circle.
  auto& gameplay = root.addComponent<PokemonGameplay>();
  auto& turnBase = root.addComponent<PokemonTurnBase>();

  // A won badge first turns in the arena between the badge view and the player's trainer,
  // scaled to fit the close view.
  auto& awardSpot = w.create("BadgeAwardSpot", &root);
  awardSpot.transform().setLocalPosition(vec3(-1.5f, 1.3f, -7.8f));
  awardSpot.transform().setLocalScale(vec3(0.55f));
  BadgeScreenOptions badgeOptions;
  badgeOptions.awardSpot = &awardSpot;
  badgeOptions.worldParent = &root;
  PokemonCanvas& canvas = BuildFightInterface(w, gameplay, store, cfg, badgeOptions);

  // gameplay and turnBase refer to each other, which works because both components exist before
  // either Init runs.
  gameplay.Init(PokemonGameplay::Parts{store, turnBase, pokemonPool, effectPool, pokemonCamera, canvas, cfg,
                                       engine::Rng::gameplay(), floorRenderer, ArenaFloors(), PvpNames()});
  turnBase.Init(PokemonTurnBase::Parts{gameplay, playerTrainer, enemyTrainer, cfg, opponent});
  pokemonPool.Init(PokemonPool::Parts{store, gameplay, cfg, playerPoint, enemyPoint});
  effectPool.Init(PokemonEffectPool::Parts{store, gameplay, bgMusic, audioSource});
  playerTrainer.Init(PokemonTrainer::Parts{effectPool});
  enemyTrainer.Init(PokemonTrainer::Parts{effectPool});
  // Building the scene is the battle's load: every monster, effect and figure it can
  // use is made here, so its frames make none.
  gameplay.PrepareBattle();
}

}  // namespace petloom
