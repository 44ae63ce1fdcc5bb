/*
 * Builds a pet's forms and plays their reactions. BuildPetEvolution spawns each form's model,
 * mouth and bursts, connects them to the form's controller and appends that controller to
 * petControllers, whose index is the form number. A reaction restarts a burst and then runs a
 * tween on the model, skipping whichever of the two is not linked. Each form has a single tween_
 * slot, so a new reaction first completes the one still running.
 */
#include "game/endgame/pet_evolution.h"

#include <algorithm>
#include <string>

#include "engine/fx/particle_effect.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/builders.h"
#include "game/core/shown.h"
#include "game/data/pet_so.h"
#include "game/pets/pet_look.h"

namespace petloom {

// Links may be null: the egg passes none for its glows and completion burst. The Refs are tested
// at each use, so those parts are simply left out.
void BasePetController::Connect(const Links& links) {
  model_.reset(links.model);
  eatTransform_.reset(links.eatTransform);
  healthGlow_.reset(links.healthGlow);
  powerGlow_.reset(links.powerGlow);
  eatEffect_.reset(links.eatEffect);
  readyEffect_.reset(links.readyEffect);
  completeEffect_.reset(links.completeEffect);
}

void BasePetController::Restart(const engine::Ref<engine::ParticleEffect>& fx) {
  if (auto* e = fx.get()) e->restart();
}

// Falls back to the form's own object when no mouth is linked, so callers get a place to fly items
// to in either case. The const_cast lets this const getter hand out a mutable object.
engine::GameObject* BasePetController::EatTransform() const {
  if (auto* e = eatTransform_.get()) return e;
  return &const_cast<BasePetController*>(this)->gameObject();
}

void PetController::DoEat() {
  ++eats_;
  Restart(eatEffect_);
  if (auto* m = model_.get()) {
    // Completing the old tween brings the model to its end scale before the next punch starts.
    // Quick eats would otherwise start from a half-scaled figure and the error could add up.
    tween_.complete();
    tween_ = engine::tw::punchScale(*m, engine::vec3(0.12f), 0.25f, 6, 0.6f);
  }
}

void PetController::DoReadyUpgradeAnimation() {
  Restart(readyEffect_);
  if (auto* m = model_.get()) {
    tween_.complete();
    // Runs for upgradeTime, so changing that field stretches the shake with it; if the completion
    // comes earlier, its own complete() call ends this shake first.
    tween_ = engine::tw::shakeScale(*m, upgradeTime, engine::vec3(0.2f), 10, 10, false).ease(engine::Ease::OutQuint);
  }
}

void PetController::DoUpgradeAnimationComplete() {
  Restart(completeEffect_);
  if (auto* m = model_.get()) {
    tween_.complete();
    tween_ = engine::tw::punchScale(*m, engine::vec3(0.25f), 0.5f, 8, 0.8f);
  }
}

void PetController::SetHealth(bool hasArmor) { setShown(healthGlow_, hasArmor); }
void PetController::SetPower(bool hasPower) { setShown(powerGlow_, hasPower); }

void EggController::DoEat() {
  ++eats_;
  Restart(eatEffect_);
  if (auto* m = model_.get()) {
    tween_.complete();
    // The egg rocks where a hatched form changes scale, so the running tween is completed first to
    // start from the rest rotation.
    tween_ = engine::tw::shakeRotation(*m, 0.3f, engine::vec3(30.0f), 20, 10, true).ease(engine::Ease::OutQuint);
  }
}

void EggController::DoReadyUpgradeAnimation() {
  Restart(readyEffect_);
  if (auto* m = model_.get()) {
    tween_.complete();
    tween_ = engine::tw::shakeRotation(*m, readyUpgradeTime, engine::vec3(30.0f), 20, 10, false)
                 .ease(engine::Ease::OutQuint);
  }
}

// Gives null for an index outside the list, so callers must test the result. The range is checked
// before the cast, since a negative index would turn into a huge unsigned one.
BasePetController* PetEvolutionController::Form(int index) const {
  if (index < 0 || index >= Forms()) return nullptr;
  return petControllers[static_cast<std::size_t>(index)];
}

namespace {
// A burst that plays only when restarted.
engine::ParticleEffect& burst(engine::World& w, engine::GameObject& parent, const char* name, const char* fx,
                              engine::vec3 at, engine::Color tint) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(at);
  auto& e = o.addComponent<engine::ParticleEffect>(std::string(fx));
  // Forms are hidden and shown again, and a burst that played on enable would go off each time its
  // form appears.
  e.setPlayOnEnable(false);
  e.setTint(tint);
  return e;
}
// A slow loop inside a glow; it plays while the glow is shown.
void glowSparks(engine::World& w, engine::GameObject& glow, engine::Color tint) {
  auto& o = w.create("Sparks", &glow);
  auto& e = o.addComponent<engine::ParticleEffect>(std::string("power_up"));
  e.setTint(tint);
}
}  // namespace

PetEvolutionController& BuildPetEvolution(engine::World& w, engine::GameObject& parent, const PetSO& pet) {
  auto& root = w.create("PetEvolution", &parent);
  auto& evolution = root.addComponent<PetEvolutionController>();
  const PetLookLibrary& looks = PetLookLibrary::Instance();
  // At least one hatched form is built even if MaxLevel() is 0, giving two entries with the egg; a
  // MaxLevel() of 3 gives four, Form0 to Form3.
  const int hatched = std::max(1, pet.MaxLevel());

  auto& eggObj = w.create("Form0", &root);
  auto& egg = engine::spawnModelRig(w, &eggObj, looks.BuildEggModel(pet), "Egg");
  auto& eggMouth = w.create("EatTransform", &eggObj);
  eggMouth.transform().setLocalPosition(engine::vec3(0, 1.2f, 0));
  auto& eggForm = eggObj.addComponent<EggController>();
  auto& eggEat = burst(w, eggMouth, "EatEffect", "collect", engine::vec3(0.0f), engine::Color(1.0f));
  auto& eggReady = burst(w, eggObj, "ReadyEffect", "sparks", engine::vec3(0, 1.0f, 0), engine::Color(1.0f));
  eggForm.Connect({&egg, &eggMouth, nullptr, nullptr, &eggEat, &eggReady, nullptr});
  // The egg has to be appended before the loop, because position in this list is what Form(index)
  // looks up.
  evolution.petControllers.push_back(&eggForm);
  eggObj.setActive(false);

  // The look is asked for with f, while the name and list index are f + 1: f = 1 builds Form2 at
  // petControllers[2], with its mouth at 1.5 + 0.3 = 1.8, higher for each later form.
  for (int f = 0; f < hatched; ++f) {
    auto& formObj = w.create("Form" + std::to_string(f + 1), &root);
    auto& figure = engine::spawnModelRig(w, &formObj, looks.BuildPetModel(pet, f), "Figure");
    auto& mouth = w.create("EatTransform", &formObj);
    mouth.transform().setLocalPosition(engine::vec3(0, 1.5f + 0.3f * static_cast<float>(f), 0.6f));
    // The health ring is wider and lower (2.6 across at 0.1) than the power ring (2.2 across at
    // 0.25), so both can be seen at once.
    auto& health = engine::spawnPrimitive(w, &formObj, "HealthGlow", "torus", engine::vec3(0, 0.1f, 0),
                                          engine::vec3(2.6f, 0.3f, 2.6f), engine::Color(1.0f, 0.35f, 0.45f, 1.0f));
    auto& power = engine::spawnPrimitive(w, &formObj, "PowerGlow", "torus", engine::vec3(0, 0.25f, 0),
                                         engine::vec3(2.2f, 0.3f, 2.2f), engine::Color(1.0f, 0.75f, 0.2f, 1.0f));
    glowSparks(w, health, engine::Color(1.0f, 0.45f, 0.5f, 1.0f));
    glowSparks(w, power, engine::Color(1.0f, 0.8f, 0.3f, 1.0f));
    // The glows are switched off separately from the form, so showing the form later does not
    // light them; that waits for SetHealth and SetPower.
    health.setActive(false);
    power.setActive(false);
    auto& form = formObj.addComponent<PetController>();
    auto& eat = burst(w, mouth, "EatEffect", "collect", engine::vec3(0.0f), engine::Color(1.0f));
    auto& ready = burst(w, formObj, "ReadyEffect", "sparks", engine::vec3(0, 1.2f, 0), engine::Color(1.0f));
    auto& done = burst(w, formObj, "CompleteEffect", "unlock", engine::vec3(0, 1.2f, 0), engine::Color(1.0f));
    // The list is positional and must follow the field order of Links; the two glows share a type,
    // as do the three bursts, so a swap would compile unnoticed.
    form.Connect({&figure, &mouth, &health, &power, &eat, &ready, &done});
    evolution.petControllers.push_back(&form);
    formObj.setActive(false);
  }
  return evolution;
}

}  // namespace petloom
