#include "game/runner/runner_scene_setup.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/body.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/core/event_register.h"
#include "game/core/game_events.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/meta/ingame_hud.h"
#include "game/meta/save_unavailable_notice.h"
#include "game/runner/autoplay_bot.h"
#include "game/runner/cart_item.h"
#include "game/runner/cart_magnet.h"
#include "game/runner/fixed_touch_field.h"
#include "game/runner/player_animation.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_cart_effect.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_follow_path.h"
#include "game/runner/player_input.h"
#include "game/runner/player_model_rotate_y.h"
#include "game/runner/player_movement_x_axis.h"
#include "game/runner/player_skins.h"
#include "game/runner/player_tween_animation.h"
#include "game/runner/runner_templates.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec3;
using engine::World;

// The runner's own sound cues for what happens on the road: pops when food lands,
// coins, the jump whoosh and the landing thud.
class RunnerSoundCues : public engine::Component, public EventListener<AudioMainEvent> {
 public:
  engine::Ref<engine::AudioSource> source;
  // Renders the clips before the first run, so a cue never synthesizes mid-level.
  void awake() override {
    if (auto* audio = engine::Audio::current())
      for (const char* name : {"pop", "coin", "whoosh", "thud", "hit"}) audio->clip(name);
  }
  void onEnable() override { EventRegister::EventStartListening<AudioMainEvent>(this); }
  void onDisable() override { EventRegister::EventStopListening<AudioMainEvent>(this); }
  void OnEvent(AudioMainEvent e) override {
    switch (e.audioEventType) {
      case AudioMainEventType::EatFruit:
      case AudioMainEventType::EatItem:
        Play("pop");
        break;
      case AudioMainEventType::EatCoin:
        Play("coin");
        break;
      case AudioMainEventType::StartFly:
        Play("whoosh");
        break;
      case AudioMainEventType::GroundLand:
        Play("thud");
        break;
      case AudioMainEventType::Hit:
        Play("hit");
        break;
      default:
        break;
    }
  }

 private:
  void Play(std::string_view clip) {
    auto* s = source.get();
    auto* audio = engine::Audio::current();
    if (!s || !audio) return;
    if (auto c = audio->clip(clip)) s->playOneShot(c);
  }
};

GameObject& effect(World& w, GameObject& parent, const char* name, const char* fx, vec3 pos, bool startOn = false) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  o.addComponent<engine::ParticleEffect>(std::string(fx));
  o.setActive(startOn);
  return o;
}

}  // namespace

RunnerSetup BuildRunner(World& w, GameObject* levelParent, GameObject* hudParent, const RunnerSetupOptions& opt) {
  RegisterRunnerTemplates();
  RunnerSetup out;

  // ---- the runner ----
  auto& root = w.create("Player", levelParent);
  out.runnerRoot = &root;
  auto& follow = root.addComponent<PlayerFollowPath>();
  follow.normalStep = opt.normalStep;
  follow.stunStep = opt.stunStep;
  auto& body = root.addComponent<engine::Body>(true);
  auto& player = root.addComponent<PlayerController>();
  out.player = &player;

  auto& holder = w.create("ModelHolder", &root);
  out.steeredHolder = &holder;
  auto& lifted = w.create("Lifted", &holder);
  auto& model = w.create("CharacterModel", &lifted);
  auto& figure = engine::spawnModelRig(w, &model, "runner", "Figure");
  auto& animator = figure.addComponent<engine::Animator>("runner");

  auto& cartRock = w.create("CartRock", &lifted);
  cartRock.transform().setLocalPosition(vec3(0, 0, -1.9f));
  auto& cartModel = w.create("CartModel", &cartRock);
  cartModel.addComponent<engine::ModelRenderer>().setModel("cart");
  auto& layerHolder = w.create("LayerHolder", &cartRock);
  layerHolder.transform().setLocalPosition(vec3(0, 0.95f, 0));
  layerHolder.transform().setLocalScale(vec3(0.55f));
  auto& cart = cartRock.addComponent<PlayerCartController>();
  cart.layerHolderTransform.reset(&layerHolder);
  out.cart = &cart;

  auto& petHolder = w.create("PetHolder", &root);
  petHolder.transform().setLocalPosition(vec3(1.5f, 0, -0.8f));

  // Contact volumes: the road one rides with the steering and the jump (so the runner
  // touches what is under it, not the middle of the road), the enlarged magnet one is
  // off until a magnet.
  auto& cartColliderObj = w.create("CartCollider", &lifted);
  auto& cartVolume =
      cartColliderObj.addComponent<engine::Volume>().asBox(vec3(1.6f, 2.2f, 3.6f), vec3(0, 1.1f, -0.9f)).setTrigger(true);
  auto& endgameObj = w.create("EndgameCollider", &holder);
  auto& endgameVolume = endgameObj.addComponent<engine::Volume>().asSphere(1.2f, vec3(0, 1, -0.9f)).setTrigger(true);
  endgameVolume.setEnabled(false);
  auto& magnetObj = w.create("Magnet", &holder);
  auto& magnetVolume = magnetObj.addComponent<engine::Volume>().asSphere(5.0f, vec3(0, 1, 0)).setTrigger(true);
  auto& magnet = magnetObj.addComponent<CartMagnet>();
  magnet.playerCart.reset(&player);
  magnet.magneticLocation.reset(&layerHolder);
  magnetVolume.setEnabled(false);

  // Steering, lean, jumps, animation, look.
  auto& input = holder.addComponent<PlayerInput>();
  out.input = &input;
  auto& steer = root.addComponent<PlayerMovementXAxis>();
  steer.modelHolder.reset(&holder);
  steer.playerInput.reset(&input);
  steer.offsetDistanceX = opt.steeringGain;
  steer.minXBound = -opt.roadHalfWidth;
  steer.maxXBound = opt.roadHalfWidth;
  auto& lean = holder.addComponent<PlayerModelRotateYFollowXPos>();
  lean.playerModelTransform.reset(&model);
  auto& tween = root.addComponent<PlayerTweenAnimation>();
  tween.jumpHeight = opt.jumpHeight;
  tween.cartModel.reset(&lifted);
  tween.rockingModel.reset(&cartRock);
  tween.rockingDuration = 0.45f;
  tween.rockingStrength = 14.0f;
  auto& anim = root.addComponent<PlayerAnimation>();
  anim.animator.reset(&animator);
  auto& skins = root.addComponent<PlayerSkins>();
  skins.playerMesh.reset(&figure);
  skins.player.reset(&player);

  auto& fxRoot = w.create("Effects", &lifted);
  auto& effects = root.addComponent<PlayerCartEffect>();
  effects.stunEffect.reset(&effect(w, fxRoot, "Stun", "sparks", vec3(0, 2.3f, 0)));
  effects.magnetizeEffect.reset(&effect(w, fxRoot, "Magnetize", "power_up", vec3(0, 0.5f, -1.9f)));
  effects.boostedSmokeEffect.reset(&effect(w, fxRoot, "BoostedSmoke", "smoke_puff", vec3(0, 0.3f, -2.8f)));
  effects.normalRunEffect.reset(&effect(w, fxRoot, "RunDust", "dust_trail", vec3(0, 0.1f, -0.3f)));
  effects.hitEffect.reset(&effect(w, fxRoot, "Hit", "hit_spark", vec3(0, 1.2f, -1.9f)));
  effects.collectItemEffect.reset(&effect(w, fxRoot, "Collect", "collect", vec3(0, 1.4f, -1.9f)));
  effects.deathEffect.reset(&effect(w, fxRoot, "Death", "explosion", vec3(0, 1.0f, 0)));

  player.playerCartController.reset(&cart);
  player.playerAnimation.reset(&anim);
  player.playerCartFollowPath.reset(&follow);
  player.playerMovementXAxis.reset(&steer);
  player.playerRotateYFollowXPos.reset(&lean);
  player.playerSkins.reset(&skins);
  player.playerTweenAnimation.reset(&tween);
  player.playerCartEffect.reset(&effects);
  player.playerModelTrans.reset(&model);
  player.playerPetFollowTrans.reset(&petHolder);
  player.cartCollider.reset(&cartVolume);
  player.endgameCollider.reset(&endgameVolume);
  player.magneticCartCollider.reset(&magnetVolume);
  player.cartRigidBody.reset(&body);
  GameObject* head = figure.findDeep("Head");
  player.head.reset(head ? head : &figure);
  // The cap the figure wears is the default head decoration; a worn item replaces it.
  if (GameObject* cap = figure.findDeep("cap")) {
    if (GameObject* visor = figure.findDeep("cap_visor")) visor->setParent(cap, true);
    player.defaultAttach.reset(cap);
  }

  // Squash, pop and a burst of particles each time an item lands in the cart.
  auto& sound = root.addComponent<engine::AudioSource>();
  auto& cues = root.addComponent<RunnerSoundCues>();
  cues.source.reset(&sound);
  engine::Ref<PlayerCartEffect> fxRef(&effects);
  cart.onItemStacked = [fxRef](CartItem&) {
    if (auto* fx = fxRef.get()) fx->ActiveCollectEffect();
  };

  auto& followTarget = w.create("CameraFollow", &root);
  followTarget.transform().setLocalPosition(vec3(0, 0, 0));
  out.cameraFollowTarget = &followTarget;
  auto& lookTarget = w.create("CameraLook", &holder);
  lookTarget.transform().setLocalPosition(vec3(0, 1.2f, 3.0f));
  out.cameraLookTarget = &lookTarget;

  // ---- the in-run HUD ----
  GameObject* hudCanvas = hudParent;
  if (!hudCanvas) hudCanvas = &ui::canvas(w, "IngameHUD", opt.hudSortingOrder);
  auto& hudRoot = ui::fill(w, *hudCanvas, "IngameHud");
  out.hudRoot = &hudRoot;
  auto& hud = hudRoot.addComponent<IngameHud>();
  out.hud = &hud;

  auto& fieldObj = ui::fill(w, hudRoot, "FixedTouchField");
  ui::image(fieldObj, engine::Color(1, 1, 1, 0), 0, true);
  auto& field = fieldObj.addComponent<FixedTouchField>();
  field.adjusted = opt.touchScale;
  out.touchField = &field;
  input.fixedTouchField.reset(&field);

  // Over the road ahead, clear of the runner and the cart.
  auto& hint = ui::node(w, hudRoot, "StartHint", vec2(0.5f, 0.64f), vec2(0, 0), vec2(900, 140));
  auto& hintText = ui::text(hint, "", 78, ui::hex(0xffffff), 5, ui::hex(0x2a2350));
  auto& caption = hint.addComponent<LocalizationText>(LocalizationData::Load("tap_to_start"));
  caption.text = &hintText;

  auto counter = [&](const char* name, float y, unsigned iconColor) -> engine::Text& {
    auto& pill = ui::node(w, hudRoot, name, vec2(1.0f, 1.0f), vec2(-190, y), vec2(300, 96));
    ui::image(pill, ui::hex(0x2a2350, 0.55f), 48);
    auto& icon = ui::node(w, pill, "Icon", vec2(0.0f, 0.5f), vec2(48, 0), vec2(70, 70));
    ui::image(icon, ui::hex(iconColor), 35);
    auto& label = ui::node(w, pill, "Value", vec2(0.5f, 0.5f), vec2(30, 0), vec2(200, 90));
    return ui::text(label, "0", 60, ui::hex(0xffffff), 3, ui::hex(0x2a2350));
  };
  hud.moneyText.reset(&counter("Money", -90, 0xffcf3d));
  hud.keyText.reset(&counter("Keys", -200, 0x7fd8ff));
  hud.startHint.reset(&hint);
  hud.touchField.reset(&field);
  hud.playerInput.reset(&input);
  hud.RefreshCounters();
  // Says once per start when progress cannot be saved.
  BuildSaveUnavailableNotice(w, hudRoot);

  if (opt.autoplay) {
    auto& botObj = w.create("AutoplayBot");
    auto& bot = botObj.addComponent<AutoplayBot>();
    bot.touchField.reset(&field);
    bot.playerInput.reset(&input);
    bot.steeredHolder.reset(&holder);
    out.bot = &bot;
  }
  return out;
}

}  // namespace petloom
