/*
 * Builds the runner's object tree and the in-run HUD in a fixed run of steps that share one
 * RunnerBuild. A step stores pointers to what it makes and later steps dereference them, so the
 * order of the calls in BuildRunner matters. The tree gives each motion its own transform: the
 * root follows the path, the holder moves sideways, the lifted node jumps, and the character and
 * the cart below it lean and shake separately. What callers need is copied into RunnerSetup along
 * the way.
 */
#include "game/runner/runner_scene_setup.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/body.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/core/game_events.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/meta/ingame_hud.h"
#include "game/meta/key_target.h"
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
#include "game/runner/player_model_rotate_y_follow_x_pos.h"
#include "game/runner/player_movement_x_axis.h"
#include "game/runner/player_skins.h"
#include "game/runner/player_tween_animation.h"
#include "game/runner/runner_skin_look.h"
#include "game/runner/runner_templates.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec3;
using engine::World;

// No call below passes startOn, so all seven effect objects start inactive and stay unseen until
// something activates them.
GameObject& effect(World& w, GameObject& parent, const char* name, const char* fx, vec3 pos, bool startOn = false) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  o.addComponent<engine::ParticleEffect>(std::string(fx));
  o.setActive(startOn);
  return o;
}

// What the steps below have made so far; each step adds its part in the order the
// objects were always created (update order and contact order follow it).
struct RunnerBuild {
  // These three refer to BuildRunner's own arguments and local result, so a RunnerBuild must not
  // outlive that call.
  World& w;
  const RunnerSetupOptions& opt;
  RunnerSetup& out;
  GameObject* root = nullptr;
  GameObject* holder = nullptr;      // steered sideways
  GameObject* lifted = nullptr;      // lifted by a jump
  GameObject* model = nullptr;       // the character model that leans
  GameObject* figure = nullptr;
  GameObject* cartRock = nullptr;    // shaken on a hit
  GameObject* layerHolder = nullptr;
  GameObject* petHolder = nullptr;
  PlayerFollowPath* follow = nullptr;
  engine::Body* body = nullptr;
  PlayerController* player = nullptr;
  engine::Animator* animator = nullptr;
  PlayerCartController* cart = nullptr;
  engine::Volume* cartVolume = nullptr;
  engine::Volume* endgameVolume = nullptr;
  engine::Volume* magnetVolume = nullptr;
  PlayerInput* input = nullptr;
  PlayerMovementXAxis* steer = nullptr;
  PlayerModelRotateYFollowXPos* lean = nullptr;
  PlayerTweenAnimation* tween = nullptr;
  PlayerAnimation* anim = nullptr;
  PlayerSkins* skins = nullptr;
  PlayerCartEffect* effects = nullptr;
  FixedTouchField* field = nullptr;
};

void addRunnerRoot(RunnerBuild& b, GameObject* levelParent) {
  b.root = &b.w.create("Player", levelParent);
  b.out.runnerRoot = b.root;
  b.follow = &b.root->addComponent<PlayerFollowPath>();
  b.follow->normalStep = b.opt.normalStep;
  b.follow->stunStep = b.opt.stunStep;
  b.body = &b.root->addComponent<engine::Body>(true);
  b.player = &b.root->addComponent<PlayerController>();
  b.out.player = b.player;
}

// CharacterModel and CartRock are siblings under Lifted: both take the steering and the jump, but
// leaning the character does not turn the cart, and shaking the cart does not move the character.
void addFigureAndCart(RunnerBuild& b) {
  World& w = b.w;
  b.holder = &w.create("ModelHolder", b.root);
  b.out.steeredHolder = b.holder;
  b.lifted = &w.create("Lifted", b.holder);
  b.model = &w.create("CharacterModel", b.lifted);
  b.figure = &engine::spawnModelRig(w, b.model, "runner", "Figure");
  b.animator = &b.figure->addComponent<engine::Animator>("runner");

  b.cartRock = &w.create("CartRock", b.lifted);
  // The cart rides 1.9 behind the character. The magnetize, hit and collect effects use the same z
  // to sit over it, so move them together.
  b.cartRock->transform().setLocalPosition(vec3(0, 0, -1.9f));
  auto& cartModel = w.create("CartModel", b.cartRock);
  cartModel.addComponent<engine::ModelRenderer>().setModel("cart");
  b.layerHolder = &w.create("LayerHolder", b.cartRock);
  b.layerHolder->transform().setLocalPosition(vec3(0, 0.95f, 0));
  // Anything parented here shrinks to 0.55 of its size, offsets included: a child at z 0.32 ends
  // up 0.176 from the centre.
  b.layerHolder->transform().setLocalScale(vec3(0.55f));
  b.cart = &b.cartRock->addComponent<PlayerCartController>();
  b.cart->layerHolderTransform.reset(b.layerHolder);
  b.out.cart = b.cart;

  // The pet's place hangs from the root, not the holder, so it neither slides with the steering
  // nor rises with a jump.
  b.petHolder = &w.create("PetHolder", b.root);
  b.petHolder->transform().setLocalPosition(vec3(1.5f, 0, -0.8f));
}

// The road volume rides with the steering and the jump (so the runner touches what is
// under it, not the middle of the road); the enlarged magnet one is off until a magnet.
void addContactVolumes(RunnerBuild& b) {
  World& w = b.w;
  auto& cartColliderObj = w.create("CartCollider", b.lifted);
  // The box centre at z -0.9 lies about midway between the character at 0 and the cart at -1.9, so
  // one volume serves both.
  b.cartVolume = &cartColliderObj.addComponent<engine::Volume>()
                      .asBox(vec3(1.6f, 2.2f, 3.6f), vec3(0, 1.1f, -0.9f))
                      .setTrigger(true);
  // This one and the magnet hang from the holder, not from Lifted: they follow the steering but
  // stay at road height during a jump.
  auto& endgameObj = w.create("EndgameCollider", b.holder);
  b.endgameVolume = &endgameObj.addComponent<engine::Volume>().asSphere(1.2f, vec3(0, 1, -0.9f)).setTrigger(true);
  b.endgameVolume->setEnabled(false);
  auto& magnetObj = w.create("Magnet", b.holder);
  b.magnetVolume = &magnetObj.addComponent<engine::Volume>().asSphere(5.0f, vec3(0, 1, 0)).setTrigger(true);
  auto& magnet = magnetObj.addComponent<CartMagnet>();
  magnet.playerCart.reset(b.player);
  // The magnet is given the cart's layer holder as its location, which is why the cart has to be
  // built before the volumes.
  magnet.magneticLocation.reset(b.layerHolder);
  b.magnetVolume->setEnabled(false);
}

// Steering, lean, jumps, animation, look.
void addMotionAndLook(RunnerBuild& b) {
  const RunnerSetupOptions& opt = b.opt;
  b.input = &b.holder->addComponent<PlayerInput>();
  b.out.input = b.input;
  b.steer = &b.root->addComponent<PlayerMovementXAxis>();
  b.steer->modelHolder.reset(b.holder);
  b.steer->playerInput.reset(b.input);
  b.steer->offsetDistanceX = opt.steeringGain;
  // The bounds mirror each other, so a half width of 2.8 gives -2.8 to 2.8 and x 0 has to be the
  // middle of the road.
  b.steer->minXBound = -opt.roadHalfWidth;
  b.steer->maxXBound = opt.roadHalfWidth;
  b.lean = &b.holder->addComponent<PlayerModelRotateYFollowXPos>();
  b.lean->playerModelTransform.reset(b.model);
  b.tween = &b.root->addComponent<PlayerTweenAnimation>();
  b.tween->jumpHeight = opt.jumpHeight;
  // Despite the field's name this is the whole lifted node, so a jump raises the character, the
  // cart, the road volume and the effects together. Passing the cart alone would leave the
  // character on the ground.
  b.tween->cartModel.reset(b.lifted);
  // The shake goes to CartRock, which holds the cart model and its layers and nothing of the
  // character.
  b.tween->rockingModel.reset(b.cartRock);
  b.tween->rockingDuration = 0.45f;
  b.tween->rockingStrength = 14.0f;
  b.anim = &b.root->addComponent<PlayerAnimation>();
  b.anim->animator.reset(b.animator);
  b.skins = &b.root->addComponent<PlayerSkins>();
  // Needs the figure's Head and Body, so it comes after the rig is spawned. The pieces are made
  // hidden here, before the player gets PlayerSkins through Wire.
  BuildSkinPieces(b.w, *b.figure);
  b.skins->playerMesh.reset(b.figure);
  b.skins->player.reset(b.player);
}

void addEffects(RunnerBuild& b) {
  World& w = b.w;
  // The effect objects hang from Lifted and so follow steering and jumps, while the component that
  // controls them sits on the root.
  auto& fxRoot = w.create("Effects", b.lifted);
  b.effects = &b.root->addComponent<PlayerCartEffect>();
  PlayerCartEffect& fx = *b.effects;
  fx.stunEffect.reset(&effect(w, fxRoot, "Stun", "sparks", vec3(0, 2.3f, 0)));
  fx.magnetizeEffect.reset(&effect(w, fxRoot, "Magnetize", "power_up", vec3(0, 0.5f, -1.9f)));
  fx.boostedSmokeEffect.reset(&effect(w, fxRoot, "BoostedSmoke", "smoke_puff", vec3(0, 0.3f, -2.8f)));
  fx.normalRunEffect.reset(&effect(w, fxRoot, "RunDust", "dust_trail", vec3(0, 0.1f, -0.3f)));
  fx.hitEffect.reset(&effect(w, fxRoot, "Hit", "hit_spark", vec3(0, 1.2f, -1.9f)));
  fx.collectItemEffect.reset(&effect(w, fxRoot, "Collect", "collect", vec3(0, 1.4f, -1.9f)));
  fx.deathEffect.reset(&effect(w, fxRoot, "Death", "explosion", vec3(0, 1.0f, 0)));
}

// RunnerParts is filled by dereferencing the parts of the earlier steps, so the figure, volumes,
// motions and effects must all exist by now. The fallbacks cover the rig alone: without a Head the
// figure itself stands in, and without a cap the default attachment is null.
void wirePlayer(RunnerBuild& b) {
  GameObject& figure = *b.figure;
  GameObject* head = figure.findDeep("Head");
  // The cap the figure wears is the default head decoration; a worn item replaces it.
  GameObject* cap = figure.findDeep("cap");
  if (cap) {
    // Once the visor is a child of the cap, hiding the cap hides both, and passing the cap alone
    // as defaultAttach is enough.
    if (GameObject* visor = figure.findDeep("cap_visor")) visor->setParent(cap, true);
  }
  b.player->Wire(RunnerParts{
      .playerCartController = *b.cart,
      .playerAnimation = *b.anim,
      .playerCartFollowPath = *b.follow,
      .playerMovementXAxis = *b.steer,
      .playerRotateYFollowXPos = *b.lean,
      .playerSkins = *b.skins,
      .playerTweenAnimation = *b.tween,
      .playerCartEffect = *b.effects,
      .playerModelTrans = *b.model,
      .playerPetFollowTrans = *b.petHolder,
      .cartCollider = *b.cartVolume,
      .endgameCollider = *b.endgameVolume,
      .magneticCartCollider = *b.magnetVolume,
      .cartRigidBody = *b.body,
      .head = head ? *head : figure,
      .defaultAttach = cap,
  });
}

// A burst of particles each time an item lands in the cart (its sound is the scene's
// sound router's).
void addCues(RunnerBuild& b) {
  // The callback keeps a Ref and tests it on each call, so an item stacked after the effects
  // component is gone does nothing instead of using a dangling pointer.
  engine::Ref<PlayerCartEffect> fxRef(b.effects);
  b.cart->onItemStacked = [fxRef](CartItem&) {
    if (auto* fx = fxRef.get()) fx->ActiveCollectEffect();
  };
}

// The follow target sits on the root and ignores steering and jumps. The look target sits on the
// holder, 3 ahead and 1.2 up, so it moves sideways with the runner but does not bob when Lifted
// rises.
void addCameraTargets(RunnerBuild& b) {
  auto& followTarget = b.w.create("CameraFollow", b.root);
  followTarget.transform().setLocalPosition(vec3(0, 0, 0));
  b.out.cameraFollowTarget = &followTarget;
  auto& lookTarget = b.w.create("CameraLook", b.holder);
  lookTarget.transform().setLocalPosition(vec3(0, 1.2f, 3.0f));
  b.out.cameraLookTarget = &lookTarget;
}

// The in-run HUD: the touch field over the whole screen and the start hint.
void addHud(RunnerBuild& b, GameObject* hudParent) {
  World& w = b.w;
  GameObject* hudCanvas = hudParent;
  // The sorting order from the options applies to this canvas alone; with a hudParent it is not
  // used.
  if (!hudCanvas) hudCanvas = &ui::canvas(w, "IngameHUD", b.opt.hudSortingOrder);
  auto& hudRoot = ui::fill(w, *hudCanvas, "IngameHud");
  b.out.hudRoot = &hudRoot;
  auto& hud = hudRoot.addComponent<IngameHud>();
  b.out.hud = &hud;

  auto& fieldObj = ui::fill(w, hudRoot, "FixedTouchField");
  // The image has alpha 0: it covers the screen for the touch field without drawing over the road.
  ui::image(fieldObj, engine::Color(1, 1, 1, 0), 0, true);
  b.field = &fieldObj.addComponent<FixedTouchField>();
  b.field->adjusted = b.opt.touchScale;
  b.out.touchField = b.field;
  // PlayerInput was made in addMotionAndLook, before the field existed, so the link between them
  // is closed here.
  b.input->fixedTouchField.reset(b.field);

  // Over the road ahead, clear of the runner and the cart.
  auto& hint = ui::node(w, hudRoot, "StartHint", vec2(0.5f, 0.64f), vec2(0, 0), vec2(900, 140));
  // The text starts empty and is passed to the LocalizationText below, which holds its key.
  auto& hintText = ui::text(hint, "", 78, ui::hex(0xffffff), 5, ui::hex(0x2a2350));
  auto& caption = hint.addComponent<LocalizationText>(LocalizationData::Load("tap_to_start"));
  caption.text = &hintText;

  hud.startHint.reset(&hint);
  // While the hint shows, Enter or Space is a tap on the field: the run starts.
  auto& startKey = hint.addComponent<KeyTarget>();
  startKey.role = KeyTarget::Role::Primary;
  startKey.presses.reset(&fieldObj);
  hud.touchField.reset(b.field);
  hud.playerInput.reset(b.input);
  // Says once per start when progress cannot be saved.
  BuildSaveUnavailableNotice(w, hudRoot);
}

// The bot gets the same touch field and input that a person's touches go through, so it has to
// come after addHud. Its object is created without a parent, outside the runner's tree.
void addBot(RunnerBuild& b) {
  auto& botObj = b.w.create("AutoplayBot");
  auto& bot = botObj.addComponent<AutoplayBot>();
  bot.touchField.reset(b.field);
  bot.playerInput.reset(b.input);
  bot.steeredHolder.reset(b.holder);
  b.out.bot = &bot;
}

}  // namespace

RunnerSetup BuildRunner(World& w, GameObject* levelParent, GameObject* hudParent, const RunnerSetupOptions& opt) {
  // Comes first so the item and cart layer templates are registered before the runner is built. On
  // later calls it returns its stored result at once.
  RegisterRunnerTemplates();
  RunnerSetup out;
  RunnerBuild b{w, opt, out};
  addRunnerRoot(b, levelParent);
  addFigureAndCart(b);
  addContactVolumes(b);
  addMotionAndLook(b);
  addEffects(b);
  wirePlayer(b);
  addCues(b);
  addCameraTargets(b);
  addHud(b, hudParent);
  // Without autoplay the bot pointer in the result stays null, so callers have to test it.
  if (opt.autoplay) addBot(b);
  return out;
}

}  // namespace petloom
