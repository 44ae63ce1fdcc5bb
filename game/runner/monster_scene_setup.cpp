/*
 * Fills a scene with the monster pools, the pet that follows the cart and the lose screen.
 * Templates are registered first, since a pool copies them as it wakes; then missing pools are
 * created, and pools holding the wrong kind of item are refilled. The stored pet choice is
 * resolved against the catalogue. A usable pet goes straight onto the cart; otherwise a hidden
 * follower waits, and a listener on the player puts it there on a later valid choice. The lose
 * popup is built hidden, below a canvas that stays active.
 */
#include "game/runner/monster_scene_setup.h"

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_node.h"
#include "game/core/gameplay_controller.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/core/object_pools.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/stored_choices.h"
#include "game/meta/lose_popup.h"
#include "game/pets/pet_follow_look.h"
#include "game/runner/monster_on_road.h"
#include "game/runner/monster_projectile.h"
#include "game/runner/monster_templates.h"
#include "game/runner/player_pet_follow_controller.h"
#include "game/runner/player_controller.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec3;

// Creates the pool when the scene has none. A pool that filled before the templates
// above were registered holds stand-ins (or nothing) for `key`: it is filled again.
// Done while building the scene, when no copy is out.
template <class Pool, class Key>
void ensurePool(engine::World& w, GameObject* parent, const char* name, Key key, bool (*isReal)(PoolItem&)) {
  Pool* pool = w.findFirst<Pool>();
  if (!pool) {
    w.create(name, parent).addComponent<Pool>();
    return;
  }
  SubObjectPool* sub = pool->GetSubPool(key);
  if (!sub) return;
  // One copy is enough to judge the pool: the first live entry is tested and null entries are
  // skipped. With no live entry at all, the pool is filled again too.
  PoolItem* first = nullptr;
  for (auto& ref : sub->Items())
    if ((first = ref.get())) break;
  if (first && isReal(*first)) return;
  engine::Log::infof("{}: filled before the monster templates were registered; filling it again", name);
  pool->InitPool();
}

bool isMonster(PoolItem& item) { return dynamic_cast<MonsterOnRoad*>(&item) != nullptr; }
bool isProjectile(PoolItem& item) { return dynamic_cast<MonsterProjectile*>(&item) != nullptr; }
// Accepts any live item, so an effect pool is refilled only when the sub-pool it is checked by has
// no item at all.
bool isAnyEffect(PoolItem&) { return true; }

}  // namespace

// The index check comes first because the later checks dereference the entry. With 5 pets, ids 0
// to 4 pass, and an empty entry is refused like a bad id. The returned pointer refers to the
// catalogue's own pet; the caller does not own it.
const PetSO* ResolvePetFollow(const GameConfigsSO& config, int id, PetFollowData& data) {
  const int count = static_cast<int>(config.petDatas.size());
  if (id < 0 || id >= count || !config.petDatas[static_cast<std::size_t>(id)]) {
    engine::Log::warnf("{}: {} is not a pet of the catalogue ({} pets); no pet follows the cart",
                       PreferencesManager::CURRENT_PET_FOLLOW, id, count);
    return nullptr;
  }
  const PetSO& pet = *config.petDatas[static_cast<std::size_t>(id)];
  if (!pet.isPetFollow) {
    engine::Log::warnf("{}: pet {} \"{}\" is not a follower pet; no pet follows the cart",
                       PreferencesManager::CURRENT_PET_FOLLOW, id, pet.petName);
    return nullptr;
  }
  if (!pet.IsPetUnlock()) {
    engine::Log::warnf("{}: pet {} \"{}\" is not owned; no pet follows the cart", PreferencesManager::CURRENT_PET_FOLLOW,
                       id, pet.petName);
    return nullptr;
  }
  auto follow = pet.CurrentPetFollowSO();
  if (!follow) {
    engine::Log::warnf("pet {} \"{}\": level {} has no follower data ({} levels); no pet follows the cart", id,
                       pet.petName, pet.CurrentLevelPet(), pet.petFollowSOs.size());
    return nullptr;
  }
  data = follow->petFollowData;
  return &pet;
}

// A null pet is valid and gives a complete follower that can wait hidden; the name, the form and
// the look's id then take their fallback values.
PlayerPetFollowController& BuildPetFollow(engine::World& w, GameObject* parent, const PetSO* pet) {
  auto& root = w.create(pet ? "PetFollow_" + pet->petName : std::string("PetFollow"), parent);
  // The pet's own figure for its current form (the generic one without a pet); the
  // look swaps it when another pet is chosen or this one levels up.
  const int form = pet ? PetFollowFormOf(*pet) : 0;
  auto& figure = SpawnPetFigure(w, &root, pet, form);
  auto& anim = root.addComponent<PlayerPetFollowAnimation>();
  anim.Rebind(figure.getComponent<engine::Animator>());
  auto& point = w.create("AttackPoint", &root);
  point.transform().setLocalPosition(vec3(0, 0.55f, 0.55f));
  auto& pc = root.addComponent<PlayerPetFollowController>();
  pc.attackPointTransform.reset(&point);
  pc.WireAnimation(anim);
  pc.attackLayer = MonsterOnRoadLayerMask();
  auto& look = root.addComponent<PetFollowLook>();
  look.controller.reset(&pc);
  look.animation.reset(&anim);
  // The look is told which figure already stands here, with its pet id and form, or -2 as the id
  // when there is no pet.
  look.Adopt(figure, pet ? pet->petID : -2, form);
  return pc;
}

namespace {
// The caption asset `name` in the player's language, written into the text at start.
void captioned(engine::Text& text, std::string_view name) {
  auto& caption = text.gameObject().addComponent<LocalizationText>(LocalizationData::Load(name));
  caption.text = &text;
}
}  // namespace

// The opener sits on the canvas and not on the popup root, because the root is switched off at the
// end while the opener has to stay active to show it. A null canvasOut is allowed and skips
// handing the canvas back.
LosePopup& BuildLosePopup(engine::World& w, GameObject* parent, int sortingOrder, GameObject** canvasOut) {
  auto& canvas = ui::canvas(w, "LoseHUD", sortingOrder, parent);
  if (canvasOut) *canvasOut = &canvas;
  auto& opener = canvas.addComponent<LosePopupOpener>();

  auto& root = ui::fill(w, canvas, "LosePopup");
  auto& popup = root.addComponent<LosePopup>();
  auto& backdrop = ui::fill(w, root, "Background");
  popup.background.reset(&ui::image(backdrop, ui::hex(0x000000, 0.0f), 0, true));

  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.55f}, {0, 0}, {860, 760});
  ui::image(panel, ui::hex(0xffffff, 0.96f), 60);
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, -20}, {720, 160});
  ui::image(ribbon, ui::hex(0xe85d75), 60);
  captioned(ui::text(ui::fill(w, ribbon, "Title"), "", 92, ui::hex(0xffffff), 6, ui::hex(0x7a1f33)), "lose");
  captioned(ui::text(ui::node(w, panel, "Message", {0.5f, 0.58f}, {0, 0}, {760, 200}), "", 58, ui::hex(0x5a3d8a)),
            "monster_stopped_run");
  auto& button = ui::node(w, panel, "RestartButton", {0.5f, 0.2f}, {0, 0}, {520, 170});
  ui::image(button, ui::hex(0x4caf50), 80, true);
  captioned(ui::text(ui::fill(w, button, "Label"), "", 72, ui::hex(0xffffff), 5, ui::hex(0x1b5e20)), "restart");
  popup.WireRestartButton(button.addComponent<engine::Button>());
  popup.popupPanel.reset(&panel);

  // Swallows touches while the popup animates.
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  popup.blockPanel.reset(&block);
  block.setActive(false);

  opener.losePopup.reset(&popup);
  root.setActive(false);
  return popup;
}

namespace {
// With no usable pet at the scene's build, the follower waits hidden; the first time
// a usable pet is chosen it takes its place on the cart (the look then follows every
// later change by itself).
class LatePetFollowJoin : public engine::Component {
 public:
  engine::Ref<PlayerController> player;
  engine::Ref<PlayerPetFollowController> pet;

  void onEnable() override {
    // The listener holds a Ref instead of a raw pointer, so a call that arrives after this
    // component is gone finds null and does nothing.
    engine::Ref<LatePetFollowJoin> self(this);
    hook_ = GameplayController::PetFollowChangedAction.add([self](int id) {
      if (auto* j = self.get()) j->Join(id);
    });
  }
  // A hook_ of 0 means no listener is held; clearing it keeps a second disable from removing the
  // same one again.
  void onDisable() override {
    if (hook_) GameplayController::PetFollowChangedAction.remove(hook_);
    hook_ = 0;
  }
  // Acts only while the runner has no pet, so changes after a successful join end at HasPetFollow.
  // An unusable id leaves the follower hidden and the listener in place for the next choice.
  void Join(int id) {
    PlayerController* runner = player.get();
    PlayerPetFollowController* pc = pet.get();
    if (!runner || !pc || runner->HasPetFollow()) return;
    PetFollowData data;
    const PetSO* so = ResolvePetFollow(GameConfigsSO::Instance(), id, data);
    if (!so) return;
    pc->gameObject().setActive(true);
    // The waiting follower carries the generic figure, so the look is switched to the chosen pet
    // before the runner takes the follower over.
    if (auto* look = pc->gameObject().getComponent<PetFollowLook>()) look->Show(id);
    runner->InitMonsterFollowToCart(*pc, data);
  }

 private:
  int hook_ = 0;
};
}  // namespace

MonsterSceneSetup BuildMonstersAndPet(engine::World& w, GameObject* parent, PlayerController& player,
                                      const MonsterSceneOptions& options) {
  RegisterMonsterTemplates();
  MonsterSceneSetup out;
  if (options.createPools) {
    // One key stands for the whole pool: if Bat1 holds a real monster, the other kinds are taken
    // to be real as well.
    ensurePool<SingletonMonsterOnRoadPool>(w, parent, "MonsterOnRoadPool", MonsterOnRoadType::Bat1, &isMonster);
    ensurePool<SingletonMonsterProjectilePool>(w, parent, "MonsterProjectilePool", MonsterProjectileType::Fire,
                                               &isProjectile);
    ensurePool<SingletonEffectPool>(w, parent, "EffectPool", EffectType::EvilDeath, &isAnyEffect);
  }
  if (options.buildPet) {
    auto& config = GameConfigsSO::Instance();
    PetFollowData data;
    // The stored choice is checked first: a bad one falls back to the first pet or none.
    const int chosen = ValidCurrentPetFollow(config);
    // A negative choice skips the lookup, so no warning is logged when there is simply no pet to
    // use.
    if (const PetSO* pet = chosen >= 0 ? ResolvePetFollow(config, chosen, data) : nullptr) {
      PlayerPetFollowController& pc = BuildPetFollow(w, parent, pet);
      PlaceMonsterFollowOnCart(player, pc, data);
      out.pet = &pc;
      out.petData = data;
      out.petSO = pet;
    } else {
      PlayerPetFollowController& pc = BuildPetFollow(w, parent, nullptr);
      // out.pet stays null although a follower exists, so a caller that tests it does not hand a
      // hidden pet without data to the runner. The join component goes on the player because the
      // follower itself is inactive.
      pc.gameObject().setActive(false);
      auto& join = player.gameObject().addComponent<LatePetFollowJoin>();
      join.player.reset(&player);
      join.pet.reset(&pc);
    }
  }
  if (options.buildLosePopup) out.losePopup = &BuildLosePopup(w, nullptr, options.popupSortingOrder, &out.popupCanvas);
  return out;
}

}  // namespace petloom
