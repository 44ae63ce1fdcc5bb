/*
 * Builds and drives a miniature arena fight for tests. One fixture owns the runtime and its frame
 * stepping. A second one, derived from it, creates the board objects, binds them to each other and
 * keeps raw pointers to them for the test. A test calls Build once, then drags cards or slots
 * through the helpers, steps frames, and reads the collected results and parked rewards. The free
 * functions supply the fighters' numbers and bodies, and one factory serves both the player's pool
 * and the enemy slots.
 */
#pragma once
// A small arena board in a headless world: fighters of plain stats, player slots with
// slot records of the test's own, enemy slots, a palette with loose cards, the pool and
// the drag controller (driven by calls, not the pointer). Results are collected instead
// of going on the bus.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/device/rng.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_floor.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "game/arena/auto_monster_animation_controller.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/arena/drag_and_drop_controller.h"
#include "game/arena/enemy_auto_pet_fight_slot.h"
#include "game/arena/player_auto_pet_fight_slot.h"
#include "game/arena/player_auto_pet_pool.h"
#include "game/arena/player_select_auto_monster_ui.h"
#include "game/arena/select_auto_pet_fight_palette_ui.h"
#include "game/arena/slot_controller.h"
#include "game/arena/tut5_controller.h"
#include "game/core/game_events.h"

namespace arena_test {

using namespace petloom;

inline AutoMonsterData Stats(int health, int damage, float range = 1.5f,
                             MonsterAttackRageType type = MonsterAttackRageType::Melee, float span = 1.0f) {
  AutoMonsterData d;
  d.totalHealth = health;
  d.attackDamage = damage;
  d.attackRange = range;
  d.rangeType = type;
  d.attackSpan = span;
  return d;
}

// Each call makes a separate object, so two entries with the same key and stats are equal in
// content but share no state.
inline std::shared_ptr<AutoPetFightSO> Entry(const char* key, AutoMonsterData d) {
  auto so = std::make_shared<AutoPetFightSO>();
  so->key = key;
  so->monsterData = d;
  return so;
}

// A fighter with a nav agent and the pose driver, and nothing drawn.
inline AutoPetFightController* MakeTestFighter(engine::World& w, engine::GameObject& parent, bool isPlayer) {
  // The parts are created and bound before the batch is closed, so the fighter is already wired
  // when endBatch runs.
  w.beginBatch();
  auto& root = w.create(isPlayer ? "P" : "E", &parent);
  auto& agent = root.addComponent<engine::NavAgent>();
  agent.speed = 4.0f;
  agent.acceleration = 0.0f;
  auto& anim = root.addComponent<AutoMonsterAnimationController>();
  AutoPetFightController* f = nullptr;
  if (isPlayer) {
    // Only the player's kind gets the two effect objects; they hang under the fighter's own root,
    // like the model.
    auto& p = root.addComponent<PlayerAutoPetFightController>();
    p.powerEffect = &w.create("Power", &root);
    p.healthEffect = &w.create("Health", &root);
    f = &p;
  } else {
    f = &root.addComponent<EnemyAutoPetFightController>();
  }
  AutoPetFightController::Parts parts;
  parts.animController = &anim;
  parts.navigationAgent = &agent;
  parts.model = &w.create("Model", &root);
  f->Bind(parts);
  w.endBatch();
  return f;
}

class ArenaWorld : public ::testing::Test {
 public:
  void SetUp() override {
    // The prefs and the seed are in place before the runtime is constructed, so whatever it reads
    // or draws while starting up is the same for each test.
    engine::setPrefs(&prefs);
    engine::Rng::seedAll(11);
    engine::Options o;
    o.headless = true;
    runtime = std::make_unique<engine::Runtime>(o);
  }
  void TearDown() override {
    // The runtime goes first, while the prefs pointer is still set; the time scale is global, so
    // it is put back to 1 or a test that changed it would slow or speed up the next one.
    runtime.reset();
    engine::setPrefs(nullptr);
    engine::Time::setTimeScale(1.0f);
  }
  engine::World& world() { return runtime->engine().world(); }
  void frame() { runtime->engine().frame(1.0f / 60.0f); }
  void run(float seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 0.6 + 0.5, cut to 1,
    // and 0.005 s gives none.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) frame();
  }
  engine::MemoryPrefs prefs;
  std::unique_ptr<engine::Runtime> runtime;
};

// The board: `slotRecords` player slots in a row 3.2 apart on x at z = -2, and
// `enemySlots` enemy slots 3.2 apart at z = 4.
class ArenaBoardTest : public ArenaWorld {
 public:
  // The pointers do not own anything. The objects live in the runtime's world, so they must not be
  // used after TearDown.
  struct Board {
    SlotController* slots = nullptr;
    SelectAutoPetFightPaletteUI* palette = nullptr;
    PlayerAutoPetPool* pool = nullptr;
    DragAndDropController* drag = nullptr;
    std::vector<PlayerAutoPetFightSlot*> player;
    std::vector<EnemyAutoPetFightSlot*> enemy;
    std::vector<PlayerSelectAutoMonsterUI*> cards;
    Tut5Controller* tut = nullptr;  // the first-visit hints, fed by the drag controller
    std::vector<AutoArenaEventType> results;
    int advertsAsked = 0;
    std::vector<std::function<void()>> pendingRewards;
  };
  Board b;
  // Set it before calling Build, which hands over the pointer's value at that moment; a later
  // change does not reach the slots.
  engine::NavFloor* floor = nullptr;  // the navigation floor the board checks its slots against, if any

  static std::shared_ptr<SlotSO> Slot(int id, bool open, int coins = 0, int ads = 1) {
    auto s = std::make_shared<SlotSO>();
    s->slotID = id;
    s->isUnlockDefault = open;
    s->coinCosts = coins;
    s->adCosts = ads;
    return s;
  }

  // Call it once per test: the slots and cards are appended to b, so a second call would mix two
  // boards in the same lists.
  void Build(const std::vector<std::shared_ptr<SlotSO>>& records, int enemySlots, int playerFighters = 0) {
    auto& w = world();
    auto& root = w.create("Board");
    // The root stays inactive while its children are created and bound, and is switched on only
    // when the wiring is complete. Init comes after that.
    root.setActive(false);
    // The caller's isPlayer flag picks the kind of fighter; the entry is ignored here, so its
    // stats do not shape the body.
    auto factory = [&w](const AutoPetFightSO&, engine::GameObject& p, bool isPlayer) {
      return MakeTestFighter(w, p, isPlayer);
    };
    auto& drag = w.create("Drag", &root).addComponent<DragAndDropController>();
    auto& holder = w.create("DragHolder", &root);
    auto& slots = w.create("Slots", &root).addComponent<SlotController>();
    auto& pool = w.create("Pool", &root).addComponent<PlayerAutoPetPool>();
    pool.makeFighter = factory;
    auto& palette = w.create("Palette", &root).addComponent<SelectAutoPetFightPaletteUI>();
    SelectAutoPetFightPaletteUI::Parts pp;
    pp.autoMonsterPool = &pool;
    pp.dragAndDropController = &drag;
    pp.listenToArenaEvents = false;
    palette.Bind(pp);
    for (std::size_t i = 0; i < records.size(); ++i) {
      auto& o = w.create("PlayerSlot", &root);
      // Slot 0 stands at x = 0, slot 1 at 3.2 and slot 2 at 6.4; enemy slots use the same x
      // values, so equal indexes face each other.
      o.transform().setPosition(engine::vec3(3.2f * static_cast<float>(i), 0.0f, -2.0f));
      auto& s = o.addComponent<PlayerAutoPetFightSlot>();
      PlayerAutoPetFightSlot::Parts parts;
      parts.dragAndDropController = &drag;
      parts.slotSO = records[i];
      parts.releaseOnPointerUp = false;
      // Reports the advert as accepted at once but only stores the reward. The test decides when,
      // or whether, it is paid by calling the stored function.
      parts.showRewarded = [this](std::function<void()> reward) {
        ++b.advertsAsked;
        b.pendingRewards.push_back(std::move(reward));
        return true;
      };
      s.Bind(parts);
      b.player.push_back(&s);
    }
    for (int i = 0; i < enemySlots; ++i) {
      auto& o = w.create("EnemySlot", &root);
      o.transform().setPosition(engine::vec3(3.2f * static_cast<float>(i), 0.0f, 4.0f));
      auto& s = o.addComponent<EnemyAutoPetFightSlot>();
      s.makeFighter = factory;
      b.enemy.push_back(&s);
    }
    auto& tut = w.create("Tut5", &root).addComponent<Tut5Controller>();
    tut.rectTransform1 = &w.create("Hint1", &root);
    tut.rectTransform2 = &w.create("Hint2", &root);
    tut.rectTransform3 = &w.create("Hint3", &root);
    b.tut = &tut;
    drag.Bind({&tut, &slots, &holder, nullptr, false});
    // Comes after both loops because it passes the slot lists, which must be full by then.
    slots.Bind({b.player, b.enemy, &root, &palette, [this](AutoArenaEventType r) { b.results.push_back(r); }, floor});
    root.setActive(true);
    b.slots = &slots;
    b.palette = &palette;
    b.pool = &pool;
    b.drag = &drag;
    slots.Init();
    // The player's fighters, each in a card of its own.
    for (int i = 0; i < playerFighters; ++i) {
      // Each pass adds one fighter, one card and one list entry, and the cell number equals the
      // card's index in b.cards. The pool and the list receive separate entries with equal stats.
      pool.AddPlayerAutoMonster(*Entry("p", Stats(100, 10)), 0, 0, &palette);
      auto& c = w.create("Card", &root).addComponent<PlayerSelectAutoMonsterUI>();
      palette.AddLooseCard(c);
      palette.usedPlayerAutoMonsterList.push_back(Entry("p", Stats(100, 10)));
      palette.SetCell(c.gameObject(), i);
      b.cards.push_back(&c);
    }
  }
  PlayerAutoPetFightController* Fighter(int i) { return b.pool->GetMonsterFromPool(i); }
  // Drags card i's fighter to a point on the board and releases it there.
  void DragCardTo(int card, engine::vec3 at) {
    // The index is not checked, so it must be below the playerFighters count given to Build. Two
    // frames run with the point set before the release, so per-frame code has run with the card
    // held there.
    b.cards[static_cast<std::size_t>(card)]->OnPointerDown();
    b.drag->SetPointerPlanePoint(at);
    frame();
    frame();
    b.cards[static_cast<std::size_t>(card)]->OnPointerUp();
  }
  void DragSlotTo(int slot, engine::vec3 at) {
    // Same sequence as for a card, but the press and release go to a board slot. Build turns
    // releaseOnPointerUp off, and the release is this explicit call.
    b.player[static_cast<std::size_t>(slot)]->OnPointerDown();
    b.drag->SetPointerPlanePoint(at);
    frame();
    frame();
    b.player[static_cast<std::size_t>(slot)]->OnPointerUp();
  }
  engine::vec3 SlotPos(int i) { return b.player[static_cast<std::size_t>(i)]->transform().position(); }
};

}  // namespace arena_test
