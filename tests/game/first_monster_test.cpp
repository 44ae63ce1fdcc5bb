// The first-pet choice: the third starter's advert, the confirm and what a relaunch
// reads back, and a real kill between the writes of the confirm.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"
#include "game/core/gameplay_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/stored_choices.h"
#include "game/meta/first_monster_choice.h"
#include "game/meta/first_monster_popup.h"
#include "game/meta/first_monster_popup_build.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
namespace fs = std::filesystem;
using PM = PreferencesManager;

namespace {

// The process id and the running test's name go into the path, so test binaries running side by
// side do not share files. The name comes from gtest's current test, which is null outside one, so
// this may be called just from a test body or a fixture's SetUp. A directory left under the same
// name is emptied first.
fs::path FreshDir(const char* what) {
  const fs::path dir = fs::temp_directory_path() /
                       ("petloom-firstpet-" + std::to_string(getpid()) + "-" + what + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The configs instance outlives a test, so pet records loaded from one test's directory would
// still be there in the next. Null slots in the list are skipped.
void ForgetPets() {
  for (auto& p : GameConfigsSO::Instance().petDatas)
    if (p) p->currentPetData = {};
}

// Which starters read as owned, e.g. "0 1 2".
std::string OwnedStarters(GameConfigsSO& cfg) {
  // The separator goes in before an id once the string is not empty, so the result compares
  // directly with a literal: starters 0 and 2 give "0 2", none gives an empty string.
  std::string s;
  for (int i = 0; i < PetSO::STARTER_PETS; ++i)
    if (cfg.Pet(i)->IsPetUnlock()) s += (s.empty() ? "" : " ") + std::to_string(i);
  return s;
}

class FirstMonsterTest : public ::testing::Test {
 protected:
  fs::path dir_;
  runner_test::World world;
  std::unique_ptr<engine::UI> ui;
  runner_test::EventCounter events;
  FirstMonsterPopup* popup = nullptr;
  // The adverts asked for, answered by the test.
  struct Request {
    std::function<void()> reward, notRewarded;
  };
  std::vector<Request> adverts;
  std::vector<int> followed;  // PetFollowChangedAction
  std::vector<bool> petCamera;  // ShowPetCameraAction
  // Goes up on start and down on stop: 1 while the nest is selecting, 0 once the calls balance,
  // and -1 would show a stop too many.
  int nestSelecting = 0;
  // The two actions are static and outlive the fixture, while their listeners capture `this`.
  // TearDown needs these ids to take the listeners off before the fixture is gone.
  int followHook = 0, cameraHook = 0;

  GameConfigsSO& cfg() { return GameConfigsSO::Instance(); }

  void SetUp() override {
    // The data directory is set before the pet records are loaded, so they come from this test's
    // own empty directory.
    dir_ = FreshDir("popup");
    engine::files::setDataDir(dir_);
    ui = std::make_unique<engine::UI>(*world.engine);
    cfg().LoadAllDragonDatas();
    followHook = GameplayController::PetFollowChangedAction.add([this](int id) { followed.push_back(id); });
    cameraHook = GameplayController::ShowPetCameraAction.add([this](bool on) { petCamera.push_back(on); });
    FirstMonsterPopupOptions o;
    o.showReward = [this](std::function<void()> reward, std::function<void()> notRewarded) {
      adverts.push_back({std::move(reward), std::move(notRewarded)});
    };
    o.petFollowNest.StartSelectPetFollow = [this] { ++nestSelecting; };
    o.petFollowNest.StopSelectPetFollow = [this] { --nestSelecting; };
    popup = &BuildFirstMonsterPopup(world.w(), nullptr, std::move(o));
  }
  void TearDown() override {
    GameplayController::PetFollowChangedAction.remove(followHook);
    GameplayController::ShowPetCameraAction.remove(cameraHook);
    ForgetPets();  // other tests see no pet of this one's
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }

  void Open() {
    popup->gameObject().setActive(true);
    world.runFor(0.02f);
  }
  engine::Button& Confirm() {
    return *popup->gameObject().findDeep("Confirm")->getComponent<engine::Button>();
  }
};

TEST_F(FirstMonsterTest, OpeningPointsThePetCameraAndNestAndWaitsForAChoice) {
  Open();
  EXPECT_TRUE(popup->AdsMarkerShown());
  EXPECT_FALSE(Confirm().interactable);
  EXPECT_EQ(petCamera, std::vector<bool>{true});
  EXPECT_EQ(nestSelecting, 1);
  // Calling the handler directly goes past the disabled button, so this checks that the handler
  // itself refuses an id of -1.
  popup->OnClick_Confirm();  // confirm without a choice
  EXPECT_EQ(PM::FirstMonsterId(), -1);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_EQ(OwnedStarters(cfg()), "0 1 2") << "until a choice, every starter counts as owned";
}

TEST_F(FirstMonsterTest, TheThirdStarterCostsOneAdvertPerShowing) {
  // 's': a tap on a starter; 'r': the advert rewards; 'n': it ends without rewarding.
  struct Case {
    const char* name;
    // The number matters for 's' alone; 'r' and 'n' answer the latest advert asked for, so a
    // script must have an 's' 2 before them.
    std::vector<std::pair<char, int>> script;
    int adverts;
    int current;
    bool marker;
    std::vector<int> followed;
  } cases[] = {
      {"chosen twice, one advert", {{'s', 2}, {'r', 0}, {'s', 0}, {'s', 2}}, 1, 2, false, {2, 0, 2}},
      {"a tap while the advert is up is ignored", {{'s', 2}, {'s', 2}, {'s', 2}, {'r', 0}}, 1, 2, false, {2}},
      {"not rewarded: the marker stays and a new tap asks again", {{'s', 2}, {'n', 0}, {'s', 2}}, 2, -1, true, {}},
      {"free starters ask for nothing", {{'s', 0}, {'s', 1}}, 0, 1, true, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hiding ends the showing of the case before, so a starter already paid for does not carry
    // over. In the first case, tap 2 opens an advert, its reward selects 2, tap 0 selects 0, and
    // the second tap on 2 needs no advert: followed is 2, 0, 2.
    popup->gameObject().setActive(false);
    adverts.clear();
    followed.clear();
    Open();
    for (auto [what, id] : c.script) {
      if (what == 's') popup->OnClick_Select(id);
      if (what == 'r') adverts.back().reward();
      if (what == 'n') adverts.back().notRewarded();
    }
    EXPECT_EQ(static_cast<int>(adverts.size()), c.adverts);
    EXPECT_EQ(popup->CurrentId(), c.current);
    EXPECT_EQ(popup->AdsMarkerShown(), c.marker);
    EXPECT_EQ(followed, c.followed);
    EXPECT_EQ(Confirm().interactable, c.current >= 0);
  }
  // A new showing asks again, and an advert of an earlier showing pays nothing in it.
  popup->gameObject().setActive(false);
  Open();
  adverts.clear();
  popup->OnClick_Select(2);
  // Keeps the reward callback past the showing that asked for it, then fires it in the next one,
  // where nothing may be selected or unlocked.
  auto late = adverts.back().reward;
  popup->gameObject().setActive(false);
  Open();
  late();
  EXPECT_EQ(popup->CurrentId(), -1);
  EXPECT_TRUE(popup->AdsMarkerShown());
}

TEST_F(FirstMonsterTest, ConfirmingStarterOneKeepsOnlyItAcrossARelaunch) {
  Open();
  popup->OnClick_Select(1);
  popup->OnClick_Confirm();
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(events.count(IngameEventType::RestartGame), 1);
  EXPECT_EQ(petCamera, (std::vector<bool>{true, false}));
  EXPECT_EQ(nestSelecting, 0);
  // First the state in memory, then, after the reload below, the same answer from the files. A
  // choice that was applied but not saved would pass here and fail there.
  EXPECT_EQ(OwnedStarters(cfg()), "1");
  // The next launch: the pets' records from their files.
  cfg().LoadAllDragonDatas();
  EXPECT_EQ(PM::FirstMonsterId(), 1);
  EXPECT_EQ(PM::CurrentPetFollow(), 1);
  EXPECT_EQ(OwnedStarters(cfg()), "1") << "the other starters stay locked, the advert one too";
  EXPECT_EQ(ValidCurrentPetFollow(cfg()), 1);
}

// A child process confirms starter 1 against real files and stops after write `step`
// (1: the pet, 2: CurrentPetFollow, 3: FirstMonsterId); the parent kills it there with
// SIGKILL and reads what a relaunch reads.
TEST(FirstMonsterKillTest, AKillBetweenTheWritesLeavesTheChoiceToBeMadeAgain) {
  // FirstMonsterId is written last and acts as the commit mark. Until it is stored it reads -1 and
  // the three starters count as owned, even with the pet and the follow id already saved.
  struct Case {
    int killAfter;
    int firstMonster;
    const char* owned;
  } cases[] = {
      {1, -1, "0 1 2"},
      {2, -1, "0 1 2"},
      {3, 1, "1"},
  };
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE("killed after write " + std::to_string(c.killAfter));
    const fs::path dir = FreshDir(("kill" + std::to_string(c.killAfter)).c_str());
    // The child reports over the pipe and the parent blocks on the read, so the kill lands after
    // the chosen write without relying on a sleep.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      engine::files::setDataDir(dir);
      // The database is opened after the fork, because an SQLite connection must not be carried
      // from a parent into its child.
      auto store = engine::openSqlitePrefs(dir / "prefs.sqlite");
      engine::setPrefs(store.get());
      SaveFirstMonsterChoice(cfg, 1, [&](int step) {
        if (step != c.killAfter) return;
        const char mark = 'k';
        // _exit skips the exit handlers and buffered output the child copied from the test
        // process. Codes 2 and 3 tell a failed report from a save that ran to its end.
        if (write(fds[1], &mark, 1) != 1) _exit(2);
        // pause returns after a handled signal, hence the loop. The child stays inside the save,
        // with no destructor run and no store closed.
        for (;;) pause();
      });
      _exit(3);  // never reached when the kill lands
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // assert fail, instead of hanging the test.
    close(fds[1]);
    char mark = 0;
    ASSERT_EQ(read(fds[0], &mark, 1), 1) << "the child reached the write";
    close(fds[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure the child is gone, and its file locks with it, before the parent opens
    // the same database.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    runner_test::World relaunch;  // its memory store stands aside for the file's
    engine::files::setDataDir(dir);
    auto store = engine::openSqlitePrefs(dir / "prefs.sqlite");
    engine::setPrefs(store.get());
    cfg.LoadAllDragonDatas();
    EXPECT_EQ(PM::FirstMonsterId(), c.firstMonster);
    EXPECT_EQ(OwnedStarters(cfg), c.owned);
    EXPECT_TRUE(cfg.Pet(1)->IsPetUnlock()) << "the chosen pet's record was saved first";
    // The global prefs pointer moves to the memory store before the file store is destroyed, or it
    // would dangle.
    engine::setPrefs(&relaunch.store);
    store.reset();
    engine::files::setDataDir({});
    ForgetPets();
    fs::remove_all(dir);
  }
}

}  // namespace
