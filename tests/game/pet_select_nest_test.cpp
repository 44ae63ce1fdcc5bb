// The pet selection and the shop on the real runner and land: a pet chosen in the
// panel becomes the follower nest's pet and the cart's, only while the panel shows, and
// a follower pet bought as an egg can be chosen in the same visit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/ui_service.h"
#include "game/core/gameplay_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/meta/pet_select_panel.h"
#include "game/meta/pet_selection.h"
#include "game/meta/shop_draw.h"
#include "game/meta/shop_screens_build.h"
#include "game/runner/monster_scene_setup.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

// Each test gets a full runner scene with the land and the panel on top. The builders run in a
// fixed order: monsters and land both take the runner's player, and the panel needs the nest that
// the land creates.
class PetSelectNestTest : public ::testing::Test {
 protected:
  fs::path dir_;
  runner_test::World world;
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  PetSelectPanel* panel = nullptr;

  void SetUp() override {
    // The process id and test name keep the saves of tests running side by side apart. Removing
    // the directory first drops leftovers of an earlier process that had the same id.
    dir_ = fs::temp_directory_path() / ("petloom-petselectnest-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::setDataDir(dir_);
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(world.w());
    PreferencesManager::SetCurrentPetFollow(0);
    runner = BuildRunner(world.w(), nullptr, nullptr);
    MonsterSceneOptions mo;
    mo.createPools = false;
    mo.buildLosePopup = false;
    MonsterSceneSetup monsters = BuildMonstersAndPet(world.w(), nullptr, *runner.player, mo);
    if (monsters.pet) runner.player->InitMonsterFollowToCart(*monsters.pet, monsters.petData);
    land = BuildEndgameLand(world.w(), nullptr, *runner.player);
    // The two straight paths cover 2 x 45 = 90 units from the origin, so at z 100 the land lies
    // beyond their end.
    land.root->transform().setPosition(engine::vec3(0, 0, 100));
    runner.player->Init(world.straightPaths(2), {}, {});
    land.controller->InitEndgame(*runner.player);
    // A fatal failure here makes gtest skip the test body but still run TearDown, so no test uses
    // a panel that was not built.
    ASSERT_NE(land.followNest, nullptr);

    PetSelectOptions o;
    engine::Ref<PetFollowNestController> nest(land.followNest);
    o.petFollowNest.StartSelectPetFollow = [nest] { nest->StartSelectPetFollow(); };
    o.petFollowNest.StopSelectPetFollow = [nest] { nest->StopSelectPetFollow(); };
    panel = &BuildPetSelectPanel(world.w(), nullptr, o);
  }
  void TearDown() override {
    // The configuration is one shared instance that outlives the test. Without this reset, pets
    // unlocked by one test would still be owned in the next.
    for (auto& p : GameConfigsSO::Instance().petDatas)
      if (p) p->currentPetData = {};
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }
  // Looks a slot up by pet id, since slot positions depend on the follower list. On a miss it
  // records a failure and returns the first slot, so callers can use the reference without a
  // check.
  PetSelection* slotOf(int petId) {
    for (PetSelection* s : panel->Selections())
      if (s->ID == petId) return s;
    ADD_FAILURE() << "no slot shows pet " << petId;
    return panel->Selections().front();
  }
};

TEST_F(PetSelectNestTest, APetChosenInThePanelRidesTheCartAndNothingMovesOnceItIsClosed) {
  panel->Show();
  world.runFor(2.0f);
  slotOf(1)->OnClickSelect();
  EXPECT_EQ(land.followNest->CurrentPetFollowKey(), 1);
  ASSERT_NE(land.followNest->ShownFollower(), nullptr);
  // Compares the follower object itself and not its id: the cart must carry the very pet the nest
  // shows, not a second copy.
  EXPECT_EQ(runner.player->CurrentPetFollow(), land.followNest->ShownFollower());
  panel->Hide();
  world.runFor(1.0f);
  // Raises the follower change by hand, as some other part of the game could. With the panel
  // hidden the nest has left its select mode, so its key must stay at 1.
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 2);
  EXPECT_EQ(land.followNest->CurrentPetFollowKey(), 1) << "the nest follows the choice only while the panel shows";
}

TEST_F(PetSelectNestTest, AFollowerPetBoughtAsAnEggCanBeChosenInTheSameVisit) {
  // Every sellable pet but one follower is owned: the draw has one candidate.
  constexpr int kBought = 20;
  auto& cfg = GameConfigsSO::Instance();
  ASSERT_TRUE(cfg.Pet(kBought) && cfg.Pet(kBought)->isPetFollow);
  // With one candidate left the draw can only return pet 20, so the check of the winner needs no
  // fixed random seed.
  for (int id = kShopFirstEggPet; id < static_cast<int>(cfg.petDatas.size()); ++id)
    if (id != kBought) cfg.Pet(id)->SetIsPetUnlock(true);
  PreferencesManager::SetCoin(2000);
  ShopScreenOptions so;
  so.gridFromContent = false;
  so.grid = {4, static_cast<int>(cfg.petDatas.size()) - kShopFirstEggPet};
  ShopScreen& shop = BuildShopScreen(world.w(), nullptr, so);
  shop.Show();
  world.runFor(1.0f);
  shop.OnSelect_Eggs();
  shop.OnClick_Buy();
  EXPECT_EQ(shop.LastDraw().winner, kBought);
  // The nest was built in SetUp, before the purchase, so this shows that it has the new pet's
  // model without being rebuilt.
  EXPECT_TRUE(land.followNest->HasModel(kBought));
  shop.Hide();
  panel->Show();
  world.runFor(2.0f);
  // The panel was also built before the purchase but is first shown here. Its slot must reflect
  // the ownership as it is now, or the click below would do nothing.
  ASSERT_TRUE(slotOf(kBought)->CanClick());
  slotOf(kBought)->OnClickSelect();
  EXPECT_EQ(land.followNest->CurrentPetFollowKey(), kBought);
  EXPECT_EQ(runner.player->CurrentPetFollow(), land.followNest->ShownFollower());
}

}  // namespace
