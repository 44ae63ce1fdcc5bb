// The skin screen: what each change of character skin and of attach item costs, the
// markers a slot shows, the tabs, pages and order of the grid, and what the screen
// does with a stored choice that is out of range or not owned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/core/gameplay_controller.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/meta/skin_select_panel.h"
#include "game/meta/skin_selection.h"
#include "game/services/app_open_ad_manager.h"
#include "tests/game/ads_test_support.h"

using namespace petloom;

namespace {

// Drives the skin screen in a headless runtime with a scripted advert network, preferences held in
// memory and a small catalogue. A test first puts ownership and stored choices in place, then
// opens the panel, waits for its movement to end and presses slots by calling their click
// handlers. A paid press needs an advert loaded beforehand, and the new choice takes hold only
// once the network has reported the reward and a few frames have run. Results are read from the
// preferences, the markers on the slots and two counters hooked to the gameplay actions.
class SkinScreenTest : public ::testing::Test {
 protected:
  engine::MemoryPrefs prefs;
  std::unique_ptr<engine::Runtime> runtime;
  ads_test::ScriptedNetwork net;
  GameConfigsSO config;  // 4 skins (0 owned from the start), 13 attach items
  SkinSelectPanel* panel = nullptr;
  int skinChanges = 0, itemChecks = 0;
  int skinHook = 0, itemHook = 0;

  void SetUp() override {
    engine::setPrefs(&prefs);
    AppOpenAdManager::ResetForTests();
    engine::Options o;
    o.headless = true;
    runtime = std::make_unique<engine::Runtime>(o);
    ads_test::AddAdsService(world(), net);
    if (net.initDone) net.initDone();
    frame();
    for (int i = 0; i < 4; ++i) {
      auto s = std::make_shared<SkinSO>();
      s->skinData.id = i;
      s->skinData.isDefaultUnlock = i == 0;
      config.skinDatas.push_back(s);
    }
    for (int i = 0; i < 13; ++i) config.iconItems.push_back("spr.attach." + std::to_string(i));
    skinHook = GameplayController::SkinChangedAction.add([this] { ++skinChanges; });
    itemHook = GameplayController::CheckItemAction.add([this] { ++itemChecks; });
    // The panel is built on the fixture's own catalogue, and skins unlocked through it afterwards
    // must show up when the screen opens.
    panel = &BuildSkinSelectPanel(world(), nullptr, config);
  }
  void TearDown() override {
    // The actions are static and the handlers capture this fixture, so they have to be unhooked
    // before it is destroyed.
    GameplayController::SkinChangedAction.remove(skinHook);
    GameplayController::CheckItemAction.remove(itemHook);
    // The runtime goes first, while the catalogue, the scripted network and the preferences its
    // objects use still exist. Left to the destructor, the catalogue and the network would go
    // before it, being declared later.
    runtime.reset();
    AppOpenAdManager::ResetForTests();
    engine::setPrefs(nullptr);
  }

  engine::World& world() { return runtime->engine().world(); }
  void frame() { runtime->engine().frame(1.0f / 60.0f); }
  void run(float seconds) {
    // The frame count is cut to a whole number: 0.1 seconds gives 6 frames and 0.6 seconds gives
    // 36.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) frame();
  }
  void Open() {
    panel->Show();
    run(0.6f);
    // A fatal assertion leaves only this helper, so the calling test would carry on after a
    // failure here.
    ASSERT_FALSE(panel->IsMoving());
  }
  // Lets the pending load succeed, then runs a frame so the game side can take it in. A showing
  // uses the advert up, so this is called again before the next paid press.
  void RewardedReady() {
    net.succeed(AdFormat::Rewarded);
    frame();
  }
  int adverts() const { return net.shows(AdFormat::Rewarded); }
  // Takes the slot's position, not the id it shows. The two agree for the four skins of the
  // character tab, but differ once the attach items have been paged.
  SkinSelection& slot(int i) { return *panel->Selections()[static_cast<std::size_t>(i)]; }
  // A marker with no object behind it counts as off, the same as one that is switched off.
  static bool on(const engine::Ref<engine::GameObject>& o) { return o.get() && o.get()->activeSelf(); }
  // The slot showing id `id` on the current page.
  SkinSelection& showing(int id) {
    for (SkinSelection* s : panel->Selections())
      if (s->ID == id) return *s;
    // This failure does not stop the test, so slot 0 is handed back to keep the returned reference
    // valid.
    ADD_FAILURE() << "no slot shows " << id;
    return slot(0);
  }
  engine::Button& buttonOf(SkinSelection& s) { return *s.gameObject().getComponent<engine::Button>(); }
  engine::Button& pageButton(const char* name) {
    return *panel->gameObject().findDeep(name)->getComponent<engine::Button>();
  }
  void Own(int skin) { config.skinDatas[static_cast<std::size_t>(skin)]->skinData.SetIsUnlocked(true); }
};

enum class Advert { Rewards, ClosedEarly, Unavailable };

// ---------------------------------------------------------------- character skins

TEST_F(SkinScreenTest, EveryChangeOfCharacterSkinCostsOneAdvertAndTheWornOneCannotBeChosen) {
  Own(2);
  Open();
  // Skin 0 is worn, 2 is owned, 1 and 3 are locked.
  EXPECT_TRUE(on(slot(0).selected));
  EXPECT_FALSE(on(slot(0).ads));
  EXPECT_TRUE(on(slot(2).ads));
  EXPECT_FALSE(on(slot(2).locked));
  EXPECT_TRUE(on(slot(1).locked));

  RewardedReady();
  // Taken after the load and before the refused presses, so the two refusals and the three paid
  // steps all count from the same number.
  const int before = adverts();
  slot(0).OnClickSelect();  // the worn one
  slot(1).OnClickSelect();  // locked: the shop sells it, not this screen
  frame();
  EXPECT_EQ(adverts(), before) << "neither the worn skin nor a locked one asks for an advert";

  struct Step {
    int pick;
    int advertsAfter;  // counted from `before`
  } steps[] = {{2, 1}, {0, 2}, {2, 3}};  // back to a skin worn before costs an advert too
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pick);
    // The advert loaded before the loop is still unused, because the presses on the worn and the
    // locked skin showed none. The first step spends that one and the later steps load their own.
    if (&s != &steps[0]) RewardedReady();
    const int changes = skinChanges;
    slot(s.pick).OnClickSelect();
    frame();
    EXPECT_EQ(adverts(), before + s.advertsAfter);
    EXPECT_NE(PreferencesManager::CurrentSkin(), s.pick) << "nothing changes before the reward";
    // The reward is reported before the advert closes, and the frames after the close give the
    // change time to reach the preferences and the slot.
    net.earn(AdFormat::Rewarded);
    net.close(AdFormat::Rewarded);
    run(0.1f);
    EXPECT_EQ(PreferencesManager::CurrentSkin(), s.pick);
    EXPECT_EQ(skinChanges, changes + 1) << "the runner re-dresses once";
    EXPECT_TRUE(on(slot(s.pick).selected));
    EXPECT_FALSE(on(slot(s.pick).ads));
    EXPECT_FALSE(slot(s.pick)._canClick);
  }
}

TEST_F(SkinScreenTest, AFastSecondPressPaysOnceAndAnAdvertWithoutRewardChangesNothing) {
  Own(3);
  struct Case {
    const char* name;
    Advert advert;
    int worn;           // afterwards
    bool pressable;     // the slot takes a press again
  } cases[] = {
      {"watched to the end", Advert::Rewards, 3, false},
      {"closed before its reward", Advert::ClosedEarly, 0, true},
      {"no advert ready", Advert::Unavailable, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row leaves skin 3 worn, so skin 0 is put back before opening. Otherwise slot 3
    // would be the worn one and would refuse the press.
    PreferencesManager::SetCurrentSkin(0);
    Open();
    if (c.advert != Advert::Unavailable) RewardedReady();
    const int before = adverts();
    const int changes = skinChanges;
    slot(3).OnClickSelect();
    // No frame runs between the two presses, so the slot itself must refuse the second one; it
    // cannot rely on an update in between.
    slot(3).OnClickSelect();
    frame();
    if (c.advert != Advert::Unavailable) {
      EXPECT_EQ(adverts(), before + 1) << "one advert for two presses";
      EXPECT_FALSE(buttonOf(slot(3)).interactable) << "no press while the advert plays";
      if (c.advert == Advert::Rewards) net.earn(AdFormat::Rewarded);
      net.close(AdFormat::Rewarded);
      run(0.1f);
      // A reward reported again pays nothing more.
      if (c.advert == Advert::Rewards) net.earn(AdFormat::Rewarded);
      run(0.1f);
    } else {
      EXPECT_EQ(adverts(), before);
    }
    EXPECT_EQ(PreferencesManager::CurrentSkin(), c.worn);
    EXPECT_EQ(skinChanges, changes + (c.worn == 3 ? 1 : 0));
    EXPECT_EQ(buttonOf(slot(3)).interactable, c.pressable);
    EXPECT_FALSE(slot(3).WaitingForAdvert());
    panel->Hide();
    // The closing movement has to finish before the next row opens the panel again.
    run(0.6f);
  }
}

// ---------------------------------------------------------------- attach items

TEST_F(SkinScreenTest, ACollectedItemCostsAnAdvertOnceThenIsOwnedWornAndFree) {
  PreferencesManager::SetSkinCollected(1, true);  // picked up on the road
  PreferencesManager::SetSkinCollected(3, true);
  // The stored flag means locked, so false marks the item as owned. IsSkinLocking reads it in the
  // same sense further down.
  PreferencesManager::SetSkinUnlock(3, false);  // owned already
  Open();
  // Whatever the name suggests, this switches to the attach items; the character skins are the tab
  // that Open shows.
  panel->OnSelect_Skin();
  SkinSelection& item = showing(1);
  EXPECT_TRUE(on(item.ads)) << "collected, not owned: the advert marker";
  EXPECT_FALSE(on(item.locked));
  EXPECT_FALSE(on(showing(3).ads)) << "owned: no marker";
  EXPECT_TRUE(on(showing(2).locked)) << "never collected";
  EXPECT_FALSE(on(showing(2).ads));

  RewardedReady();
  const int before = adverts();
  // An advert is ready at this point, so an unchanged count shows that the item was refused and
  // not that there was nothing to play.
  showing(2).OnClickSelect();
  frame();
  EXPECT_EQ(adverts(), before) << "an item never collected cannot be taken";

  const int checks = itemChecks;
  showing(1).OnClickSelect();
  frame();
  EXPECT_EQ(adverts(), before + 1);
  EXPECT_TRUE(PreferencesManager::IsSkinLocking(1)) << "not owned before the reward";
  net.earn(AdFormat::Rewarded);
  net.close(AdFormat::Rewarded);
  run(0.1f);
  EXPECT_FALSE(PreferencesManager::IsSkinLocking(1)) << "owned";
  EXPECT_EQ(PreferencesManager::CurrentAttachSkin(), 1) << "and worn";
  EXPECT_EQ(itemChecks, checks + 1);
  EXPECT_FALSE(on(showing(1).ads));
  EXPECT_TRUE(on(showing(1).selected));

  // Owned items change at once, with no advert, there and back.
  RewardedReady();
  // Another advert is loaded just before this, so the unchanged count at the end proves that
  // wearing an owned item does not ask for one.
  const int afterGrant = adverts();
  for (int pick : {3, 1}) {
    showing(pick).OnClickSelect();
    frame();
    EXPECT_EQ(PreferencesManager::CurrentAttachSkin(), pick);
    EXPECT_TRUE(on(showing(pick).selected));
  }
  EXPECT_EQ(adverts(), afterGrant);
  // One check comes from the rewarded item and two from the free changes to 3 and back to 1.
  EXPECT_EQ(itemChecks, checks + 3);
}

// ---------------------------------------------------------------- tabs, pages, order

TEST_F(SkinScreenTest, PagesMoveTheAttachItemsByTwoAndAreOffOnTheCharacterTab) {
  Open();
  EXPECT_FALSE(pageButton("NextButton").interactable);
  EXPECT_FALSE(pageButton("PreButton").interactable);
  // Character tab: four skins, the other slots are coming soon.
  for (int i = 0; i < SkinSelectPanel::kSlotCount; ++i) {
    EXPECT_EQ(slot(i).ID, i < 4 ? i : -1);
    EXPECT_EQ(on(slot(i).comingSoon), i >= 4) << i;
  }
  panel->OnClick_Next();
  EXPECT_EQ(panel->selectionIndex, 0) << "no pages on the character tab";

  panel->OnSelect_Skin();
  // A press moves the start index by two and stops at the ends. Ten slots starting at 4 already
  // reach past the last of the 13 items, so a third press on next stays at 4, and previous stays
  // at 0 in the same way.
  struct Step {
    bool next;  // else previous
    int index;
    bool nextOn, preOn;
  } steps[] = {{true, 2, true, true}, {true, 4, false, true}, {true, 4, false, true},
               {false, 2, true, true}, {false, 0, true, false}, {false, 0, true, false}};
  EXPECT_TRUE(pageButton("NextButton").interactable);
  EXPECT_FALSE(pageButton("PreButton").interactable);
  for (const Step& s : steps) {
    s.next ? panel->OnClick_Next() : panel->OnClick_Pre();
    EXPECT_EQ(panel->selectionIndex, s.index);
    EXPECT_EQ(pageButton("NextButton").interactable, s.nextOn) << s.index;
    EXPECT_EQ(pageButton("PreButton").interactable, s.preOn) << s.index;
  }
  // The last page reaches item 12, the highest the sale pack grants; 13 is coming soon.
  panel->OnClick_Next();
  panel->OnClick_Next();
  // The page starts at item 4, so slot 8 shows 4 + 8 = 12 and slot 9 would need item 13, which the
  // catalogue does not have.
  EXPECT_EQ(slot(8).ID, 12);
  EXPECT_FALSE(on(slot(8).comingSoon));
  EXPECT_TRUE(on(slot(9).comingSoon));
}

TEST_F(SkinScreenTest, EntriesThePlayerCanTakeComeFirstInIdOrder) {
  for (int id : {1, 3, 5}) PreferencesManager::SetSkinCollected(id, true);
  PreferencesManager::SetSkinUnlock(5, false);
  PreferencesManager::SetSkinUnlock(7, false);  // owned without being collected (a store grant)
  Open();
  panel->OnSelect_Skin();
  std::vector<int> order;
  for (const SkinSelection* s : panel->DisplayOrder()) order.push_back(s->ID);
  // Items 1, 3 and 5 are collected and 7 is owned, so these four lead; the locked ones follow,
  // also by id. Sorting stays within the page: items 10 to 12 do not appear although the catalogue
  // holds them.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 7, 0, 2, 4, 6, 8, 9}));
  // The grid places follow that order: two to a row, left to right, top to bottom.
  auto place = [&](int k) {
    return panel->DisplayOrder()[static_cast<std::size_t>(k)]->gameObject().getComponent<engine::RectNode>()->anchoredPosition;
  };
  // Rows are compared with the one below, so the loop ends at k = 6, whose lower neighbour starts
  // at place 8. A larger y lies higher on the screen.
  for (int k = 0; k + 2 < SkinSelectPanel::kSlotCount; k += 2) {
    EXPECT_LT(place(k).x, place(k + 1).x) << k;
    EXPECT_EQ(place(k).y, place(k + 1).y) << k;
    EXPECT_GT(place(k).y, place(k + 2).y) << k;
  }
}

// ---------------------------------------------------------------- bad stored choices

TEST_F(SkinScreenTest, AStoredChoiceOutOfRangeOrNotOwnedShowsTheSafeOne) {
  struct Case {
    const char* name;
    int skin, item;
    int selectedSkin;   // the slot the character tab marks
    int selectedItem;   // -1: none
  } cases[] = {
      {"skin past the list", 57, -1, 0, -1},
      {"skin not owned", 2, -1, 0, -1},
      {"item past the list", 0, 400, 0, -1},
      {"item collected, not owned", 0, 4, 0, -1},
  };
  // Only the last row stores item 4. Collecting it without unlocking it gives that row an item
  // that is within range but not owned.
  PreferencesManager::SetSkinCollected(4, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    PreferencesManager::SetCurrentSkin(c.skin);
    PreferencesManager::SetCurrentAttachSkin(c.item);
    // Writing the key directly makes the stored number -1 however the setter treats a negative, so
    // the skin rows have no item choice.
    if (c.item < 0) prefs.setInt(std::string(PreferencesManager::CURRENT_ATTACK_ITEM), -1);
    Open();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(on(slot(i).selected), i == c.selectedSkin) << i;
    EXPECT_FALSE(slot(c.selectedSkin)._canClick);
    panel->OnSelect_Skin();
    // The first page shows ids 0 to 9, so an expected -1 matches no slot and all of them must be
    // unmarked.
    for (const SkinSelection* s : panel->Selections()) EXPECT_EQ(on(s->selected), s->ID == c.selectedItem) << s->ID;
    EXPECT_FALSE(log.warnings().empty()) << "the bad value is reported";
    panel->Hide();
    run(0.6f);
  }
}

}  // namespace
