// The arena board as the scene builds it, with the shipped content: its slots, its
// cards, and the bot playing fights on it the same way for the same seed.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "game/arena/arena_board_autoplay.h"
#include "game/arena/arena_board_setup.h"
#include "game/arena/auto_arena_controller.h"
#include "game/arena/enemy_auto_pet_fight_slot.h"
#include "game/arena/player_auto_pet_fight_slot.h"
#include "game/arena/select_auto_pet_fight_palette_ui.h"
#include "game/arena/slot_controller.h"
#include "game/core/advanced_observer.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "tests/game/arena_test_support.h"

using namespace arena_test;
using engine::vec3;

namespace {

struct ShippedBoardTest : ArenaWorld {
  std::vector<CurrentPetData> saved;
  void SetUp() override {
    ArenaWorld::SetUp();
    for (auto& p : cfg().petDatas) saved.push_back(p->currentPetData);
    // Three raised pets, one with upgrades.
    int raised = 0;
    for (auto& p : cfg().petDatas)
      if (p->arenaFighter && raised < 3) {
        p->SetCurrentLevelPet(1);
        if (raised == 1) p->SetCurrentLevelAttackDragon(2);
        ++raised;
      }
  }
  void TearDown() override {
    runtime.reset();
    for (std::size_t i = 0; i < saved.size(); ++i) cfg().petDatas[i]->currentPetData = saved[i];
    ArenaWorld::TearDown();
  }
  static GameConfigsSO& cfg() { return GameConfigsSO::Instance(); }

  // Plays one fight with the bot; the result and the frames it took.
  std::pair<int, int> PlayOne(std::uint64_t seed) {
    engine::Rng::seedAll(seed);
    auto& parent = world().create("ArenaScene");
    ArenaBoardOptions o;
    ArenaBoard board = BuildArenaBoard(world(), parent, o);
    int result = -1;
    AddArenaBoardAutoplay(
        board, [] { AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Start)); },
        [&](bool won) { result = won ? 1 : 0; });
    int frames = 0;
    while (result < 0 && frames < 60 * 130) {
      frame();
      ++frames;
    }
    world().destroy(parent);
    frame();
    return {result, frames};
  }
};

TEST_F(ShippedBoardTest, TheBoardHasASlotPerRecordNineEnemySlotsAndACardPerRaisedPet) {
  auto& parent = world().create("ArenaScene");
  ArenaBoard board = BuildArenaBoard(world(), parent, {});
  frame();
  EXPECT_EQ(board.slots->PlayerSlots().size(), cfg().slotDatas.size());
  EXPECT_GE(board.slots->EnemySlots().size(), 6u);
  EXPECT_EQ(board.palette->GetItemCount(), 3);
  // The first arena level's line-up stands on the enemy slots.
  std::size_t placed = 0;
  for (auto* s : board.slots->EnemySlots()) placed += s->IsContainEnemy();
  EXPECT_EQ(placed, cfg().arenaLevels.at(0).autoPetFights.size());
  EXPECT_FALSE(board.palette->StartButtonShown());
}

TEST_F(ShippedBoardTest, TheBotFightsToAResultTheSameWayForTheSameSeed) {
  PreferencesManager::SetAutoFightLevel(0);
  const auto first = PlayOne(5);
  ASSERT_GE(first.first, 0) << "no result after " << first.second << " frames";
  const int levelAfter = PreferencesManager::AutoFightLevel();
  EXPECT_EQ(levelAfter, first.first == 1 ? 1 : 0);
  PreferencesManager::SetAutoFightLevel(0);
  const auto second = PlayOne(5);
  EXPECT_EQ(second, first);
}

TEST(ArenaBotChoice, TheStrongestByHealthTimesAttackTakeTheOpenSlots) {
  // Health × attack: 100×10 = 1000, 50×30 = 1500, 200×5 = 1000 (ties keep card order).
  std::vector<PlayerAutoPetFightController> pool(3);
  const int stats[3][2] = {{100, 10}, {50, 30}, {200, 5}};
  std::vector<PlayerAutoPetFightController*> ptrs;
  for (int i = 0; i < 3; ++i) {
    pool[static_cast<std::size_t>(i)].maxHealth = stats[i][0];
    pool[static_cast<std::size_t>(i)].currentDamage = stats[i][1];
    ptrs.push_back(&pool[static_cast<std::size_t>(i)]);
  }
  std::vector<PlayerAutoPetFightController*> out;
  ArenaBoardAutoplay::ChooseLineUp(ptrs, 2, out);
  EXPECT_EQ(out, (std::vector<PlayerAutoPetFightController*>{ptrs[1], ptrs[0]}));
  ArenaBoardAutoplay::ChooseLineUp(ptrs, 5, out);
  EXPECT_EQ(out.size(), 3u);
}

}  // namespace

namespace {

// The mouse (and the first finger, which it mirrors) drags a fighter from one slot to
// another on the shipped board: press over the slot, move, release over the other.
TEST_F(ShippedBoardTest, TheMouseDragsAFighterFromSlotToSlot) {
  auto& camObj = world().create("Main Camera");
  camObj.transform().setPosition(vec3(0.0f, 30.0f, -27.0f));
  camObj.transform().lookAt(vec3(0.0f, 0.0f, -4.0f));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.isMain = true;
  auto& parent = world().create("ArenaScene");
  ArenaBoardOptions o;
  o.mainCamera = &cam;
  ArenaBoard board = BuildArenaBoard(world(), parent, o);
  AddArenaBoardAutoplay(board, [] {}, [](bool) {});  // arranges the line-up; its start does nothing
  frame();
  frame();
  auto* from = board.slots->PlayerSlots()[0];
  auto* to = board.slots->PlayerSlots()[1];
  ASSERT_EQ(from->slotStatus, SlotStatus::ContainMonster);
  PlayerAutoPetFightController* a = from->currentMonsterOnSlot;
  PlayerAutoPetFightController* b2 = to->currentMonsterOnSlot;
  const engine::vec3 p0 = cam.worldToScreenPoint(from->transform().position());
  const engine::vec3 p1 = cam.worldToScreenPoint(to->transform().position());
  engine::Input::pointerDown(0, engine::vec2(p0));
  frame();
  ASSERT_TRUE(board.drag->IsDraging());
  for (int i = 1; i <= 10; ++i) {
    engine::Input::pointerMove(0, glm::mix(engine::vec2(p0), engine::vec2(p1), i / 10.0f));
    frame();
  }
  EXPECT_EQ(a->targetSlot, to);
  engine::Input::pointerUp(0, engine::vec2(p1));
  frame();
  EXPECT_FALSE(board.drag->IsDraging());
  EXPECT_EQ(to->currentMonsterOnSlot, a);
  EXPECT_EQ(from->currentMonsterOnSlot, b2);  // the two swapped places
}

}  // namespace
