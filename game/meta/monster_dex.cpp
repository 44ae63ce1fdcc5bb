/*
 * Fills the dex list, builds one hidden model per entry and switches between model and silhouette
 * as entries are picked. Connect must run first: it fills entries_, monsterList_, monsters_ and
 * ownModel_ in the same order, so one index serves them all. Enabling the screen then turns the
 * stage on, aims it, refreshes the locks and selects entry 0. currentPet_ is the model on show,
 * and update() turns it until HideModel clears it.
 */
#include "game/meta/monster_dex.h"

#include <cmath>
#include <string>

#include "engine/fx/particle_effect.h"
#include "engine/log/log.h"
#include "engine/physics/layers.h"
#include "engine/render/draw_list.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/meta/game_icons.h"
#include "game/meta/monster_item_dex.h"
#include "game/pets/pet_look.h"

namespace petloom {

namespace {

using engine::vec3;

// A form with no figure of its own: a grey body and head, so the stage is never empty.
engine::GameObject& standIn(engine::World& w, engine::GameObject& parent) {
  // Feet at the origin like a model on the stand: the body is 0.9 high and centred at 0.45, and
  // the head overlaps its top.
  auto& root = w.create("StandIn", &parent);
  const engine::Color grey(0.55f, 0.57f, 0.66f, 1.0f);
  engine::spawnPrimitive(w, &root, "Body", "sphere", vec3(0, 0.45f, 0), vec3(0.8f, 0.9f, 0.7f), grey);
  engine::spawnPrimitive(w, &root, "Head", "sphere", vec3(0, 1.1f, 0), vec3(0.55f), grey);
  return root;
}

MonsterDexIcon iconOf(const GameConfigsSO& cfg, const MonsterDexEntry& e) {
  return {e.pet, e.form, cfg.GetMonsterIconFull(e.pet, e.form)};
}

}  // namespace

// The name is defined on the first call, so later calls find the same number. The search goes from
// the highest layer down to 8 and never takes a lower one; with none free it falls back to 0.
int MonsterDex::Layer() {
  const int found = engine::Layers::find(kLayerName);
  if (found >= 0) return found;
  for (int k = engine::Layers::kCount - 1; k >= 8; --k)
    if (engine::Layers::name(k).empty()) {
      engine::Layers::define(k, kLayerName);
      return k;
    }
  engine::Log::warn("layers: no free layer for \"UI3D\"; the dex stage uses Default");
  return 0;
}

// Call once: entries_ is replaced but the other lists are appended to, so a second call would
// double the cells and models.
void MonsterDex::Connect(Parts parts) {
  monsterDex_.reset(parts.monsterDex);
  stage_.reset(parts.stage);
  spawnPoint_.reset(parts.spawnPoint);
  name_.reset(parts.name);
  demoImg_.reset(parts.demoImg);
  unlockEffect_.reset(parts.unlockEffect);
  // A plain pointer read again at each enabling, so the light it points to must outlive this
  // component.
  mainLight_ = parts.mainLight;

  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  const PetLookLibrary& looks = PetLookLibrary::Instance();
  engine::RenderWorld* rw = engine::RenderWorld::current();
  engine::World& w = gameObject().world();
  entries_ = MonsterDexEntries(cfg);
  const int layer = Layer();
  std::vector<engine::ModelRenderer*> renderers;
  for (int e = 0; e < static_cast<int>(entries_.size()); ++e) {
    const MonsterDexEntry& entry = entries_[static_cast<std::size_t>(e)];
    const PetSO& pet = *cfg.petDatas[static_cast<std::size_t>(entry.pet)];
    if (parts.item && parts.monsterDex) {
      MonsterItemDex& item = parts.item(*parts.monsterDex, e);
      item.id = e;
      item.name = pet.petName;
      // The click handler holds a handle and the index by value, so a tap after the dex is gone
      // does nothing.
      engine::Ref<MonsterDex> self(this);
      if (engine::Button* b = item.Btn()) b->onClick.add([self, e] {
          if (auto* d = self.get()) d->OnSelectPet(e);
        });
      item.SetUnlocked(MonsterDexUnlocked(pet, entry.form), iconOf(cfg, entry));
      monsterList_.push_back(&item);
    }
    // Every form's model, once; selecting only shows one.
    engine::GameObject* model = nullptr;
    // Stays false when there is no spawn point; the model is then null but is still pushed below,
    // which keeps the indexes in step.
    bool own = false;
    if (engine::GameObject* spawn = spawnPoint_.get()) {
      const std::string& named = pet.pokemons[static_cast<std::size_t>(entry.form)];
      engine::Model built;
      if (!named.empty()) built = rw ? looks.BuildPetModel(pet, entry.form, rw->meshes()) : looks.BuildPetModel(pet, entry.form);
      own = !built.parts.empty();
      if (own) {
        model = &engine::spawnModelRig(w, spawn, built, named);
      } else {
        engine::Log::warnf("monster dex: pet {} \"{}\" form {} has no model{}; showing a stand-in", entry.pet,
                           pet.petName, entry.form, named.empty() ? " named" : " in the pet looks");
        model = &standIn(w, *spawn);
      }
      // Children included, since the dex camera draws just this layer.
      model->setLayer(layer, true);
      renderers.clear();
      model->getComponentsInChildren(renderers, true);
      for (engine::ModelRenderer* r : renderers) r->castShadow = false;  // no ground on the stage
      model->setActive(false);
    }
    monsters_.emplace_back(model);
    ownModel_.push_back(own);
  }
  // Done after the loop, so the stand and whatever else sits under the stage join the models on
  // the layer.
  if (engine::GameObject* s = stage_.get()) s->setLayer(layer, true);
  // Shown later only while the screen is.
  if (engine::GameObject* s = stage_.get()) s->setActive(false);
}

void MonsterDex::Show() { gameObject().setActive(true); }
void MonsterDex::Hide() { gameObject().setActive(false); }

// Refresh has to come before the selection, because OnSelectPet goes by the unlocked flag that
// Refresh sets on the item.
void MonsterDex::onEnable() {
  if (engine::GameObject* s = stage_.get()) s->setActive(true);
  OrientSpawnPoint();
  Refresh();
  OnSelectPet(0);
}

void MonsterDex::onDisable() {
  if (engine::GameObject* s = stage_.get()) s->setActive(false);
}

void MonsterDex::OrientSpawnPoint() {
  engine::GameObject* spawn = spawnPoint_.get();
  if (!spawn) return;
  const engine::LightParams* light = mainLight_;
  engine::RenderWorld* rw = engine::RenderWorld::current();
  if (!light && rw) light = &rw->drawList().light;
  // Order of choice: the light given by the builder, the render world's light, then the default
  // direction.
  const vec3 dir = light ? light->direction : engine::LightParams{}.direction;
  // The heading the light travels along, in degrees about the vertical axis.
  const float yaw = (std::abs(dir.x) + std::abs(dir.z) > 1e-6f) ? glm::degrees(std::atan2(dir.x, dir.z)) : 0.0f;
  // The half turn makes the spawn point face against the light. Light travelling along +X has a
  // yaw of 90, giving -90, so the point's +Z looks to -X. A vertical light counts as yaw 0.
  spawn->transform().setLocalEulerAngles(vec3(kSpawnPitch, yaw - 180.0f, 0.0f));
}

// Reads the unlock state anew for each cell and leaves the selection and stage alone. A pet
// missing from the configs gets an empty name and stays locked.
void MonsterDex::Refresh() {
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  for (std::size_t e = 0; e < monsterList_.size() && e < entries_.size(); ++e) {
    const MonsterDexEntry& entry = entries_[e];
    const PetSO* pet = cfg.Pet(entry.pet);
    MonsterItemDex& item = *monsterList_[e];
    item.name = pet ? pet->petName : std::string();
    item.SetUnlocked(pet && MonsterDexUnlocked(*pet, entry.form), iconOf(cfg, entry));
  }
}

// Null for an index out of range, and also for an entry built without a spawn point.
engine::GameObject* MonsterDex::ModelOf(int i) const {
  return i >= 0 && i < static_cast<int>(monsters_.size()) ? monsters_[static_cast<std::size_t>(i)].get() : nullptr;
}

bool MonsterDex::HasOwnModel(int i) const {
  return i >= 0 && i < static_cast<int>(ownModel_.size()) && ownModel_[static_cast<std::size_t>(i)];
}

// Looks at the silhouette's own switch, so the answer does not depend on the screen being shown.
bool MonsterDex::SilhouetteShown() const {
  const engine::Image* img = demoImg_.get();
  return img && img->gameObject().activeSelf();
}

// Clearing the handle is what stops update() from turning the model.
void MonsterDex::HideModel() {
  if (engine::GameObject* m = currentPet_.get()) m->setActive(false);
  currentPet_.reset(nullptr);
}

// Does not hide the previous model, so call HideModel first or two would stand on the stage. The
// turn starts from zero each time.
void MonsterDex::ShowModel(int i) {
  engine::GameObject* m = ModelOf(i);
  if (!m) return;
  turn_ = 0.0f;
  m->transform().setLocalPosition(vec3(0.0f));
  m->transform().setLocalEulerAngles(vec3(0.0f));
  m->setActive(true);
  currentPet_.reset(m);
}

// An empty list is refused without a warning, as when the screen is enabled before Connect.
// Picking the current entry again restarts its turn.
void MonsterDex::OnSelectPet(int i) {
  const int n = static_cast<int>(monsterList_.size());
  if (i < 0 || i >= n) {
    if (n > 0) engine::Log::warnf("monster dex: no entry {} (the list has {}); the selection stays", i, n);
    return;
  }
  HideModel();
  selected_ = i;
  MonsterItemDex& item = *monsterList_[static_cast<std::size_t>(i)];
  engine::Image* demo = demoImg_.get();
  if (item.unlocked) {
    if (demo) demo->gameObject().setActive(false);
    ShowModel(i);
    if (engine::Text* t = name_.get()) t->setText(item.name);
    return;
  }
  if (demo) {
    demo->gameObject().setActive(true);
    GameIcons::Show(*demo, IconKind::Pet, item.Icon().pet, item.Icon().form);
    // Set after the icon, so black is the tint that remains.
    demo->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  }
  if (engine::Text* t = name_.get()) t->setText("???");
}

// Presentation only: nothing is stored, and the cell's lock follows the pet data through Refresh.
// Needs at least two entries.
void MonsterDex::UnlockMonster() {
  constexpr int kEntry = 1;
  if (static_cast<int>(monsterList_.size()) <= kEntry) return;
  OnSelectPet(kEntry);
  engine::Image* demo = demoImg_.get();
  engine::Ref<MonsterDex> self(this);
  // Runs when the pulse ends, perhaps after the dex is destroyed, hence the handle and the check.
  auto reveal = [self] {
    MonsterDex* d = self.get();
    if (!d) return;
    if (engine::Image* img = d->demoImg_.get()) img->gameObject().setActive(false);
    if (engine::ParticleEffect* fx = d->unlockEffect_.get()) fx->restart();
    d->HideModel();
    d->ShowModel(kEntry);
    // The entry's own name: entry 1 is the second form of the first pet.
    if (engine::Text* t = d->name_.get()) t->setText(d->monsterList_[kEntry]->name);
    d->Refresh();
    engine::GameObject& o = d->monsterList_[kEntry]->gameObject();
    // An even number of yoyo passes brings the cell back to its starting scale.
    engine::tw::scale(o, 1.1f, 0.5f).ease(engine::Ease::OutBack).loops(4, engine::Loop::Yoyo).unscaled();
  };
  // No silhouette on show means the entry is already unlocked or has no image, so there is nothing
  // to pulse and the reveal runs at once.
  if (!demo || !demo->gameObject().activeSelf()) return reveal();
  engine::GameObject& o = demo->gameObject();
  // Reset first, so a pulse cut short earlier does not leave its scale as the new base.
  o.transform().setLocalScale(vec3(1.0f));
  engine::tw::punchScale(o, vec3(0.5f), 1.2f, 10, 1.0f).unscaled().onComplete(reveal);
}

void MonsterDex::update() {
  engine::GameObject* m = currentPet_.get();
  if (!m) return;
  // Unscaled time keeps the model turning while the game is paused. The wrap keeps the angle
  // small: 359.5 plus 0.6 becomes 0.1.
  turn_ = std::fmod(turn_ + kTurnDegreesPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
  m->transform().setLocalEulerAngles(vec3(0.0f, turn_, 0.0f));
}

}  // namespace petloom
