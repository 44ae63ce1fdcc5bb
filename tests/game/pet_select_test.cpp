// The pet selection panel: every follower pet in a slot, which can be chosen, the
// follower change it makes, and the nest's select mode while it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/core/gameplay_controller.h"
#include "game/meta/pet_select_panel.h"
#include "game/meta/pet_selection.h"
#include "game/meta/shop_screens_build.h"
#include "tests/game/shop_test_support.h"

using namespace petloom;
using PM = PreferencesManager;

namespace {

// Adds two records to the shop fixture: the start and stop calls the panel makes on the nest, and
// the ids sent by the follower change action. Tests call Build themselves, because the stored
// follower and the owned pets have to be set first.
class PetSelectTest : public shop_test::ShopFixture {
 protected:
  PetSelectPanel* panel = nullptr;
  std::vector<std::string> nestCalls;
  std::vector<int> changes;
  int hook = 0;

  void SetUp() override {
    ShopFixture::SetUp();
    // The action is static and the handler captures the fixture, so the returned id is kept for
    // TearDown. A handler left behind would write into a destroyed fixture.
    hook = GameplayController::PetFollowChangedAction.add([this](int id) { changes.push_back(id); });
  }
  void TearDown() override {
    GameplayController::PetFollowChangedAction.remove(hook);
    ShopFixture::TearDown();
  }
  // With 0 slots the panel picks its own count, which the tests below rely on to reach slot 4.
  void Build(int slots = 0) {
    PetSelectOptions o;
    o.slots = slots;
    o.petFollowNest.StartSelectPetFollow = [this] { nestCalls.push_back("start"); };
    o.petFollowNest.StopSelectPetFollow = [this] { nestCalls.push_back("stop"); };
    panel = &BuildPetSelectPanel(world.w(), nullptr, o);
  }
  PetSelection& slot(int i) { return *panel->Selections()[static_cast<size_t>(i)]; }
};

TEST_F(PetSelectTest, ListsEveryFollowerPetAndMarksTheCurrentOne) {
  // Followers 0, 1, 2 (owned), 5 (owned here) and 7 (locked); two slots more than the list.
  OwnPets({5});
  PM::SetCurrentPetFollow(1);
  Build(7);
  panel->Show();
  run(1.0f);
  EXPECT_EQ(panel->FollowerList(), (std::vector<int>{0, 1, 2, 5, 7}));
  struct Expect {
    int id;
    bool locked, selected, comingSoon, canClick;
  };
  // A slot can be clicked only when it holds an owned pet that is not the current one: pet 1 is
  // owned but selected, pet 7 is locked, and the two surplus slots have id -1 and show as coming
  // soon.
  const Expect table[] = {{0, false, false, false, true}, {1, false, true, false, false},
                          {2, false, false, false, true}, {5, false, false, false, true},
                          {7, true, false, false, false}, {-1, false, false, true, false},
                          {-1, false, false, true, false}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    const Expect& e = table[i];
    EXPECT_EQ(slot(i).ID, e.id);
    EXPECT_EQ(slot(i).Locked(), e.locked);
    EXPECT_EQ(slot(i).Selected(), e.selected);
    EXPECT_EQ(slot(i).ComingSoon(), e.comingSoon);
    EXPECT_EQ(slot(i).CanClick(), e.canClick);
    EXPECT_EQ(slot(i).IconShown(), !e.locked && !e.comingSoon);
  }
}

// Slots follow the list 0, 1, 2, 5, 7, so index 4 is pet 7. The second tap on pet 2 is refused for
// the same reason as the first tap on pet 0: by then it is the current one.
TEST_F(PetSelectTest, ALockedFollowerCannotBeChosenNorTheCurrentOneAgain) {
  PM::SetCurrentPetFollow(0);
  Build();
  panel->Show();
  run(1.0f);
  slot(4).OnClickSelect();  // pet 7, locked
  slot(0).OnClickSelect();  // pet 0, the current one
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(PM::CurrentPetFollow(), 0);

  slot(2).OnClickSelect();  // pet 2
  slot(2).OnClickSelect();  // a second tap on it
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_EQ(PM::CurrentPetFollow(), 2);
  EXPECT_TRUE(slot(2).Selected());
  EXPECT_FALSE(slot(0).Selected()) << "the panel's refresh moves the mark";
  EXPECT_TRUE(slot(0).CanClick());
}

TEST_F(PetSelectTest, ShowAndHideSlideTheNestIntoAndOutOfItsSelectMode) {
  Build();
  panel->Show();
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(panel->Blocking()) << "touches wait for the slide";
  // The nest is told as soon as Show is called and does not wait for the slide to end.
  EXPECT_EQ(nestCalls, (std::vector<std::string>{"start"}));
  run(0.6f);
  EXPECT_FALSE(panel->Blocking());
  panel->Hide();
  // The object stays active while it slides out, so a second Hide can still arrive. It must not
  // send a second stop.
  panel->Hide();  // the back button pressed twice
  EXPECT_EQ(nestCalls, (std::vector<std::string>{"start", "stop"}));
  run(0.6f);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(PetSelectTest, TheFollowerListIsReadOnTheFirstShowOnly) {
  Build();
  panel->Show();
  run(0.6f);
  panel->Hide();
  run(0.6f);
  // Pet 3 was no follower when the list was read. If the list were read again on this show, it
  // would hold 3 between 2 and 5.
  cfg().Pet(3)->isPetFollow = true;  // the catalogue changes after the first show
  panel->Show();
  run(1.0f);
  EXPECT_EQ(panel->FollowerList(), (std::vector<int>{0, 1, 2, 5, 7}));
}

}  // namespace
