/*
 * Builds the scene objects for the pets of the land: the follower nest, the roaming pets with
 * their paths, and the popup for an unlocked pet. BuildLandMobs is called once per land and passes
 * the entries that belong there to BuildRoamingPet, which returns null for one it cannot use. The
 * set of placed pet ids belongs to the caller and must be the same one across those calls, or a
 * pet could stand on two lands.
 */
#include "game/endgame/land_pets_setup.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/physics/volume.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/trainer_so.h"
#include "game/endgame/endgame_mobs_controller.h"
#include "game/endgame/nest_scene_setup.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/endgame/pet_follow_path.h"
#include "game/endgame/pet_follow_unacquire.h"
#include "game/endgame/pet_unlock_popup.h"
#include "game/meta/key_target.h"
#include "game/pets/pet_look.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec3;

// Used when an entry's speed is zero, negative or NaN.
constexpr float kFallbackSpeed = 2.0f;
constexpr float kContactRadius = 0.9f;
constexpr float kRoamerScale = 1.3f;  // a little above the riding size, to be seen across an island
constexpr float kLegendScale = 1.7f;
// The follower nest's pads in a line from the nest toward the island's middle, the
// boards on the path's side, clear of the pads of the other nests.
constexpr float kFollowPadStart = 3.4f;
// Slots 0, 1 and 2 give z = 3.4, 5.8 and 8.2 in the nest's own axes.
constexpr float kFollowPadStep = 2.4f;

// The pad is looked up by name under the nest's Interactions group; one that is not there is
// passed over.
void linePad(GameObject& root, const char* name, int slot) {
  if (GameObject* pad = root.find(std::string("Interactions/") + name)) {
    pad->transform().setLocalPosition(vec3(0, 0, kFollowPadStart + kFollowPadStep * static_cast<float>(slot)));
    pad->transform().setLocalEulerAngles(vec3(0, 90.0f, 0));
  }
}

}  // namespace

PetFollowNestController& BuildFollowNest(engine::World& w, GameObject& island, const FollowNestSettings& place,
                                         float areaTime, PlayerController& runner) {
  NestPlacement at;
  at.position = place.position;
  at.facing = place.facing;
  at.areaTime = areaTime;
  at.followerNest = true;
  // The cast is unchecked. It relies on followerNest, set just above, making BuildPetNest create a
  // PetFollowNestController; with any other type behind the reference the calls below would be
  // undefined behaviour.
  auto& nest = static_cast<PetFollowNestController&>(BuildPetNest(w, island, at));
  GameObject& root = nest.gameObject();
  root.setName("PetFollowNest");
  // Food first (the pad nearest the nest), then health, then attack; the egg and
  // fight pads are never used by this nest.
  linePad(root, "FeedArea", 0);
  linePad(root, "HealthArea", 1);
  linePad(root, "AttackArea", 2);
  // These two share the feed pad's spot, so showing either would lay it over that pad.
  linePad(root, "EggArea", 0);
  linePad(root, "FightArea", 0);
  auto& fxObj = w.create("ParticlesReturnToNest", &root);
  fxObj.transform().setLocalPosition(vec3(0, 0.8f, 0));
  auto& fx = fxObj.addComponent<engine::ParticleEffect>("unlock");
  PetFollowNestController::FollowLinks links;
  links.returnToNestTime = place.returnToNestTime;
  links.particlesReturnToNest = &fx;
  links.playerController = &runner;
  nest.ConnectFollow(links);
  return nest;
}

PetunlockPopup& BuildPetUnlockPopup(engine::World& w, GameObject& canvas) {
  auto& root = ui::fill(w, canvas, "PetunlockPopup");
  auto& popup = root.addComponent<PetunlockPopup>();
  popup.background.reset(&ui::image(ui::fill(w, root, "Background"), ui::hex(0x000000, 0.0f), 0, true));
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.55f}, {0, 0}, {820, 860});
  ui::image(panel, ui::hex(0xffffff, 0.97f), 60);
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, -20}, {720, 150});
  ui::image(ribbon, ui::hex(0x7e57c2), 60);
  ui::captioned(ui::text(ui::fill(w, ribbon, "Title"), "", 58, ui::hex(0xffffff), 5, ui::hex(0x3b2a5c)),
                "pet_unlocked");
  auto& iconNode = ui::node(w, panel, "Icon", {0.5f, 0.6f}, {0, 0}, {320, 320});
  auto& icon = ui::image(iconNode, ui::hex(0xffffff), 160);
  auto& letter = ui::text(ui::fill(w, iconNode, "Letter"), "", 170, ui::hex(0xffffff), 8, ui::hex(0x3b2a5c));
  auto& name = ui::text(ui::node(w, panel, "NameText", {0.5f, 0.32f}, {0, 0}, {760, 120}), "", 84, ui::hex(0x5a3d8a));
  ui::captioned(ui::text(ui::node(w, panel, "Line", {0.5f, 0.22f}, {0, 0}, {760, 80}), "", 50, ui::hex(0x8e7cc3)),
                "pet_unlocked_line");
  auto& okNode = ui::node(w, panel, "CloseButton", {0.5f, 0.09f}, {0, 0}, {420, 130});
  ui::image(okNode, ui::hex(0x4caf50), 58, true);
  ui::captioned(ui::text(ui::fill(w, okNode, "Label"), "", 64, ui::hex(0xffffff), 5, ui::hex(0x1b5e20)), "land_ok");
  auto& close = okNode.addComponent<engine::Button>();
  MarkBackKey(okNode);
  popup.popupPanel.reset(&panel);
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  popup.blockPanel.reset(&block);
  // The transparent image covers the whole popup, close button included, so it has to start
  // inactive.
  block.setActive(false);
  popup.Connect({&icon, &letter, &name, &close});
  // Hidden last, once Connect has handed over the icon, letter, name and close button. The letter
  // and name are built empty because no pet is known yet.
  root.setActive(false);
  return popup;
}

PetFollowUnacquire* BuildRoamingPet(engine::World& w, GameObject& land, const RoamingPetSettings& e) {
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  const auto& pets = cfg.petDatas;
  // The range test must come before the index: -1, the default of an entry without a petID, would
  // wrap to a huge std::size_t.
  if (e.petID < 0 || e.petID >= static_cast<int>(pets.size()) || !pets[static_cast<std::size_t>(e.petID)]) {
    engine::Log::warnf("EndgameLand: roaming pet {} is not in the catalogue; it is left out", e.petID);
    return nullptr;
  }
  const std::shared_ptr<PetSO>& pet = pets[static_cast<std::size_t>(e.petID)];
  if (!pet->isPetFollow) {
    engine::Log::warnf("EndgameLand: pet {} \"{}\" is a nest pet and does not roam; it is left out", e.petID,
                       pet->petName);
    return nullptr;
  }
  if (e.waypoints.empty()) {
    engine::Log::warnf("EndgameLand: roaming pet {} \"{}\" has no waypoint to stand on; it is left out", e.petID,
                       pet->petName);
    return nullptr;
  }
  if (!e.loop && e.waypoints.size() < 2)
    engine::Log::warnf("EndgameLand: roaming pet {} \"{}\" has one waypoint and no loop; it stands there", e.petID,
                       pet->petName);

  // The waypoints hang from an object of their own beside the pet. As children of the pet they
  // would travel along with it, and it could not get nearer to them.
  auto& pathObj = w.create("PetFollowPath_" + pet->petName, &land);
  for (std::size_t k = 0; k < e.waypoints.size(); ++k)
    w.create("Waypoint" + std::to_string(k), &pathObj).transform().setLocalPosition(e.waypoints[k]);
  auto& path = pathObj.addComponent<PetFollowPath>();
  path.loop = e.loop;
  path.speed = e.speed > 0.0f ? e.speed : kFallbackSpeed;
  // With 0 as the first argument std::max also returns 0 for NaN, because 0 < NaN is false.
  path.waitingTime = std::max(0.0f, e.waitingTime);
  if (!(e.speed > 0.0f))
    engine::Log::warnf("EndgameLand: roaming pet {} has speed {}; it walks at {}", e.petID, e.speed, kFallbackSpeed);

  auto& root = w.create("PetFollowUnacquire_" + pet->petName, &land);
  root.transform().setLocalPosition(e.waypoints.front());
  const PetLookLibrary& looks = PetLookLibrary::Instance();
  auto& figure = engine::spawnModelRig(w, &root, looks.BuildPetModel(*pet, 0), "Figure");
  auto& animator = figure.addComponent<engine::Animator>("pet_roam");
  // A pet whose archetype is not found keeps the animator's own poseScale.
  if (const PetArchetype* a = looks.FindArchetype(looks.ArchetypeNameOf(*pet))) animator.poseScale = a->GrowthOf(0);
  const bool legend = e.trainer >= 0;
  figure.transform().setLocalScale(vec3(kRoamerScale));
  std::shared_ptr<TrainerSO> trainer;
  if (legend) {
    // There is no break, so of two trainers with the same id the later one counts. If none
    // matches, the pet stays marked as a legend but is linked with a null trainer.
    for (const auto& t : cfg.trainerDatas)
      if (t && t->id == e.trainer) trainer = t;
    if (!trainer) engine::Log::warnf("EndgameLand: trainer {} of legendary pet {} is unknown", e.trainer, e.petID);
    figure.transform().setLocalScale(vec3(kLegendScale));
    engine::spawnPrimitive(w, &root, "LegendRing", "torus", vec3(0, 0.08f, 0), vec3(1.9f, 0.25f, 1.9f),
                           ui::hex(0xffc94a));
  }
  // A trigger, so it reports contact without blocking the cart. Its centre is 0.8 up and its
  // radius 0.9, so it reaches down to the ground.
  root.addComponent<engine::Volume>().asSphere(kContactRadius, vec3(0, 0.8f, 0)).setTrigger(true);
  auto& roamer = root.addComponent<PetFollowUnacquire>();
  PetFollowUnacquire::Links links;
  links.petSO = pet;
  links.isLegendPoke = legend;
  links.trainerSO = trainer;
  links.path = &path;
  roamer.Connect(std::move(links));
  // Starts inactive, so building the land shows no roaming pet by itself.
  root.setActive(false);
  return &roamer;
}

EndgameMobsController& BuildLandMobs(engine::World& w, GameObject& land, int island, const LandPetsSettings& settings,
                                     PetunlockPopup* popup, std::set<int>& placed) {
  std::vector<PetFollowUnacquire*> here;
  for (const RoamingPetSettings& e : settings.roamingPets) {
    // Here island 0 stands for the safari. An entry with safari set is taken in that call alone,
    // whatever its own island number says; the others go by their island number.
    if (e.safari ? island != 0 : e.island != island) continue;
    if (placed.count(e.petID)) {
      engine::Log::warnf("EndgameLand: pet {} already roams elsewhere; this place is left out", e.petID);
      continue;
    }
    // A pet is marked as placed only once it is built, so an entry turned away for missing
    // waypoints does not block a later entry for the same pet.
    if (PetFollowUnacquire* pet = BuildRoamingPet(w, land, e)) {
      placed.insert(e.petID);
      here.push_back(pet);
    }
  }
  // Added even when no pet stands here, so every land gets a controller and the returned reference
  // is valid.
  auto& mobs = land.addComponent<EndgameMobsController>();
  mobs.Connect({here, popup});
  return mobs;
}

}  // namespace petloom
