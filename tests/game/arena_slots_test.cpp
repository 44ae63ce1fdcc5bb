// The arena board's slots: drops and swaps, the start button, locked slots bought with
// money or adverts, the drop highlight, and drags cut short by the fight's start.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/storage/prefs.h"
#include "game/arena/arena_stored_slots_check.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "tests/game/arena_test_support.h"

using namespace arena_test;
using engine::vec3;
using PM = PreferencesManager;

namespace {

// Plays the arena's board through drags, taps and advert rewards, then reads the slots, the start
// button and the wallet. Build() takes the player slots' records, the number of enemy slots and,
// where given, the number of cards; `b` then holds the board, and tests that build several reset
// it first. Coins and stored flags are set before Build(), because they decide how a slot first
// appears. No advert really plays: a request leaves a callback in `b.pendingRewards`, and the test
// calls it to stand for a watched advert.
struct SlotsTest : ArenaBoardTest {};

TEST_F(SlotsTest, DropsSwapsAndTheStartButton) {
  Build({Slot(0, true), Slot(1, true)}, 1, 3);
  // A card's fighter onto an empty slot.
  DragCardTo(0, SlotPos(0));
  EXPECT_EQ(b.player[0]->currentMonsterOnSlot, Fighter(0));
  EXPECT_TRUE(b.palette->StartButtonShown());
  // A second card onto the occupied slot: the occupant goes back to its card.
  DragCardTo(1, SlotPos(0));
  EXPECT_EQ(b.player[0]->currentMonsterOnSlot, Fighter(1));
  EXPECT_FALSE(Fighter(0)->IsOnGrid());
  EXPECT_EQ(b.cards[0]->currentPlayerAutoMonsterController, Fighter(0));
  EXPECT_EQ(Fighter(0)->RootUIIndex(), 0);  // back in its card, not put away
  EXPECT_TRUE(b.palette->StartButtonShown());
  // Slot to slot: fighter 2 on slot 1, then slot 1 dragged onto slot 0 swaps them.
  DragCardTo(2, SlotPos(1));
  // Before this drag slot 0 holds fighter 1 and slot 1 holds fighter 2. Afterwards they have
  // changed places and both still count as alive, so a swap neither loses nor doubles a fighter.
  DragSlotTo(1, SlotPos(0));
  EXPECT_EQ(b.player[0]->currentMonsterOnSlot, Fighter(2));
  EXPECT_EQ(b.player[1]->currentMonsterOnSlot, Fighter(1));
  EXPECT_EQ(b.slots->PlayerAlive().size(), 2u);
  // Both dragged off the board: the last one gone hides the start button.
  DragSlotTo(0, vec3(0, 0, 20));
  EXPECT_TRUE(b.palette->StartButtonShown());
  DragSlotTo(1, vec3(0, 0, 20));
  EXPECT_FALSE(b.palette->StartButtonShown());
  EXPECT_TRUE(b.slots->PlayerAlive().empty());
  // A slot emptied by a drag is Empty and not Lock, so it can take a fighter again.
  EXPECT_EQ(b.player[1]->slotStatus, SlotStatus::Empty);
}

// The price is 500, and having exactly that is enough: 500 coins show the price, 499 show the
// advert counter at 0/3. The slot is locked in both cases; what changes is the offer.
TEST_F(SlotsTest, ALockedSlotOffersItsPriceOnlyWhileItCanBePaid) {
  const struct {
    int coin;
    SlotStatus status;
    bool coinShown;
    const char* text;
  } cases[] = {{500, SlotStatus::Lock, true, "<sprite=0> 500$"}, {499, SlotStatus::Lock, false, "<sprite=0> 0/3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coin);
    b = {};
    PM::SetCoin(c.coin);
    Build({Slot(7, false, 500, 3)}, 1);
    auto* s = b.player[0];
    EXPECT_EQ(s->slotStatus, c.status);
    EXPECT_EQ(c.coinShown ? s->CoinText() : s->AdsText(), c.text);
  }
}

// 800 coins cover either price, so both slots begin with their coin offer. Buying the first leaves
// 800 - 500 = 300, less than the second's 600, and the second must change its offer without the
// board being rebuilt.
TEST_F(SlotsTest, BuyingOneSlotSwitchesAnotherToItsAdvertCounterAndASecondTapBuysNothing) {
  PM::SetCoin(800);
  Build({Slot(1, false, 500, 2), Slot(2, false, 600, 3)}, 1);
  EXPECT_EQ(b.player[1]->CoinText(), "<sprite=0> 600$");
  b.player[0]->OnUnlockSlotWithCoin();
  EXPECT_EQ(Wallet::Coin(), 300);
  EXPECT_EQ(b.player[0]->slotStatus, SlotStatus::Empty);
  EXPECT_EQ(b.player[1]->AdsText(), "<sprite=0> 0/3");
  // The other slot's coin button was still on screen: its tap finds the balance short.
  b.player[1]->OnUnlockSlotWithCoin();
  // The balance is checked again at the tap, so a button left on screen neither takes coins nor
  // opens the slot.
  EXPECT_EQ(Wallet::Coin(), 300);
  EXPECT_EQ(b.player[1]->slotStatus, SlotStatus::Lock);
  EXPECT_FALSE(b.player[1]->Slot()->IsSlotUnlock());
}

// Each round presses twice and must leave one pending reward, so six presses ask for three
// adverts. The slot opens on the third reward.
TEST_F(SlotsTest, TheThirdWatchedAdvertUnlocksAndAPressDuringOneIsIgnored) {
  Build({Slot(4, false, 900, 3)}, 1);
  auto* s = b.player[0];
  for (int watched = 1; watched <= 3; ++watched) {
    s->OnUnlockSlotsWithAds();
    s->OnUnlockSlotsWithAds();  // pressed again while the advert runs
    ASSERT_EQ(b.pendingRewards.size(), 1u);
    // Copied out before the list is cleared, as clearing destroys the stored callback. The empty
    // list lets the next round expect exactly one entry again.
    auto reward = b.pendingRewards.back();
    b.pendingRewards.clear();
    reward();
    // One advert short of the goal, the slot must still be locked and show its progress.
    if (watched == 2) {
      EXPECT_FALSE(s->Slot()->IsSlotUnlock());
      EXPECT_EQ(s->AdsText(), "<sprite=0> 2/3");
    }
  }
  EXPECT_EQ(b.advertsAsked, 3);
  EXPECT_TRUE(s->Slot()->IsSlotUnlock());
  EXPECT_EQ(s->Slot()->CurrentAdsHave(), 3);
  EXPECT_EQ(s->slotStatus, SlotStatus::Empty);
}

// The reach is measured on x and z separately, and 3.0 itself still counts. The first case is 3
// away on both axes, about 4.24 in a straight line, and is accepted, which a round reach of 3
// would refuse.
TEST_F(SlotsTest, TheHighlightGoesToTheFirstSlotWithin3OnBothAxes) {
  Build({Slot(0, true), Slot(1, true), Slot(2, false, 10000, 5)}, 1);
  const vec3 s0 = SlotPos(0);
  const struct {
    const char* name;
    vec3 at;
    int expected;
  } cases[] = {
      {"3.0 away on x and z", s0 + vec3(-3.0f, 0.0f, 3.0f), 0},
      {"3.01 away on x", s0 + vec3(-3.01f, 0.0f, 0.0f), -1},
      {"3.01 away on z", s0 + vec3(0.0f, 5.0f, -3.01f), -1},
      {"two in reach: the earlier", s0 + vec3(1.6f, 0.0f, 0.0f), 0},
      {"only the second", s0 + vec3(3.3f, 0.0f, 0.0f), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b.slots->UpdateTargetDragSlot(c.at);
    EXPECT_EQ(b.slots->CurrentTargetDrag(), c.expected);
    // Comparing the two conditions checks both directions: the expected slot is lit and the other
    // is not, and with -1 neither is. The cases share one board, so the highlight of the case
    // before has to be cleared as well.
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(b.player[static_cast<std::size_t>(i)]->dragStatus == DragStatus::Selected, i == c.expected);
  }
  // A locked slot is never shown as a drop target.
  b.slots->UpdateTargetDragSlot(SlotPos(2));
  EXPECT_EQ(b.player[2]->dragStatus, DragStatus::Default);
}

// Fighter 1 is placed on slot 1 first. The drag then takes either that fighter from its slot or
// fighter 0 from its card, and the cancel has to return each to where it came from.
TEST_F(SlotsTest, StartingTheFightMidDragPutsTheFighterBackAndLaterDragsWork) {
  for (bool fromSlot : {false, true}) {
    SCOPED_TRACE(fromSlot ? "from a slot" : "from a card");
    b = {};
    Build({Slot(0, true), Slot(1, true)}, 1, 2);
    DragCardTo(1, SlotPos(1));
    if (fromSlot)
      b.player[1]->OnPointerDown();
    else
      b.cards[0]->OnPointerDown();
    // The pointer rests on slot 0, which is open and empty, so a cancel that acted as a drop would
    // leave a fighter there.
    b.drag->SetPointerPlanePoint(SlotPos(0));
    frame();
    frame();
    // Without a running drag the checks below would pass without proving anything, so the test
    // stops here if none has begun.
    ASSERT_TRUE(b.drag->IsDraging());
    // The fight's start disables the drag controller.
    b.drag->setEnabled(false);
    // No frame has passed since the controller was disabled, so the drag must be undone within
    // that call.
    EXPECT_FALSE(b.drag->IsDraging());
    EXPECT_EQ(b.player[0]->currentMonsterOnSlot, nullptr);
    EXPECT_EQ(b.player[1]->currentMonsterOnSlot, Fighter(1));
    EXPECT_EQ(Fighter(1)->transform().position(), SlotPos(1));
    EXPECT_FALSE(Fighter(0)->IsOnGrid());
    frame();
    // Arranging again: the next drag goes through.
    b.drag->setEnabled(true);
    DragCardTo(0, SlotPos(0));
    EXPECT_EQ(b.player[0]->currentMonsterOnSlot, Fighter(0));
  }
}

TEST_F(SlotsTest, SlotsOffTheNavigationFloorAreLeftOutOfPlayWithAWarning) {
  // The floor spans x in [-4, 4]: the third player slot (x 6.4) and the third enemy slot
  // are off it.
  auto& floorObj = world().create("Floor");
  // The floor is in place before Build(), so that the slots can be checked against it.
  floor = &floorObj.addComponent<engine::NavFloor>();
  floor->setRectangle(8.0f, 14.0f);
  // Capturing starts before Build(), which is when the warnings are given.
  engine::LogCapture log;
  Build({Slot(0, true), Slot(1, true), Slot(2, true)}, 3, 1);
  // The board's lists shrink to two, while `b.player` and `b.enemy` still hold all three. Index 2
  // therefore reaches the slot left out, whose object is switched off.
  EXPECT_EQ(b.slots->PlayerSlots().size(), 2u);
  EXPECT_EQ(b.slots->EnemySlots().size(), 2u);
  EXPECT_FALSE(b.player[2]->gameObject().activeSelf());
  EXPECT_FALSE(b.enemy[2]->gameObject().activeSelf());
  EXPECT_EQ(log.warnings().size(), 2u);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "player slot 2"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "enemy slot 2"));
  // A drop where the left-out slot stands places nothing; three enemies fit two slots.
  DragCardTo(0, SlotPos(2));
  EXPECT_FALSE(Fighter(0)->IsOnGrid());
  // Two enemies fill the two slots in play. The third finds no room and must not end up on the
  // slot left out.
  for (int i = 0; i < 3; ++i) b.slots->AddEnemyToRandomSlot(Entry("e", Stats(10, 1)));
  EXPECT_EQ(b.slots->EnemyAlive().size(), 2u);
  EXPECT_FALSE(b.enemy[2]->IsContainEnemy());
}

// Each row stores one flag and builds the same two slots. Only 0 and 1 are accepted: 7 on slot 0
// and -2 on slot 1 leave both at their defaults.
TEST_F(SlotsTest, StoredUnlockFlagsOfMissingSlotsOrAbsurdValuesGrantNothing) {
  const struct {
    const char* name;
    int storedId;
    int stored;
    bool slot0Open;  // slot 0 is locked by default, slot 1 open by default
    bool slot1Open;
    // The text after the common prefix, or null when the row must pass without a warning.
    const char* warning;
  } cases[] = {
      {"a flag for a slot the board lacks", 9, 1, false, true, "\"slot_unlock_9\" is for a slot the board does not have; it is ignored"},
      {"a past-the-scan id is ignored silently", 900, 1, false, true, nullptr},
      {"an absurd flag on a locked slot", 0, 7, false, true, "\"slot_unlock_0\" holds 7, not 0 or 1; the slot reads as locked (its default)"},
      {"an absurd flag on an open slot", 1, -2, false, true, "\"slot_unlock_1\" holds -2, not 0 or 1; the slot reads as unlocked (its default)"},
      {"a stored 1 still unlocks", 0, 1, true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b = {};
    // Wipes the flag stored by the row before, which could otherwise open a slot or add a warning
    // in this one.
    prefs = {};
    PM::SetCoin(0);
    engine::prefs().setInt(PM::KeyWithId(SlotSO::IS_SLOT_UNLOCK, c.storedId), c.stored);
    const std::vector<std::shared_ptr<SlotSO>> records = {Slot(0, false, 500, 3), Slot(1, true)};
    engine::LogCapture log;
    WarnAboutStoredSlotFlags(records);
    Build({records[0], records[1]}, 1);
    EXPECT_EQ(b.player[0]->slotStatus != SlotStatus::Lock, c.slot0Open);
    EXPECT_EQ(b.player[1]->slotStatus != SlotStatus::Lock, c.slot1Open);
    if (c.warning) {
      // The whole list is compared, so a repeated warning, or another one from Build(), fails the
      // row as well.
      EXPECT_EQ(log.warnings(), std::vector<std::string>{std::string("arena: stored slot unlock ") + c.warning});
    } else {
      EXPECT_TRUE(log.warnings().empty());
    }
  }
}

// Builds one card by hand, since the test needs its preview camera. A card standing still is drawn
// for PREVIEW_DRAW_FRAMES frames after it is bound, so waiting one frame more must find the
// drawing stopped.
TEST_F(SlotsTest, ACardsPreviewIsDrawnWhenBoundOrMovingNotEveryFrame) {
  Build({Slot(0, true)}, 1);
  auto& w = world();
  b.pool->AddPlayerAutoMonster(*Entry("p", Stats(100, 10)), 0, 0, b.palette);
  auto& cardObj = w.create("Card");
  // Kept inactive until Bind() has handed over the holder and the camera, so the card does not run
  // half set up.
  cardObj.setActive(false);
  auto& cam = w.create("PreviewCamera", &cardObj).addComponent<engine::Camera>();
  auto& card = cardObj.addComponent<PlayerSelectAutoMonsterUI>();
  card.Bind({&w.create("ThreeDHolder", &cardObj), &cam, nullptr, nullptr});
  cardObj.setActive(true);
  b.cards.push_back(&card);
  b.palette->AddLooseCard(card);
  // Added before SetCell(), which is given index 0 and so needs an entry there.
  b.palette->usedPlayerAutoMonsterList.push_back(Entry("p", Stats(100, 10)));
  b.palette->SetCell(cardObj, 0);
  auto* anim = Fighter(0)->FighterParts().animController;
  // Runs n frames and reports whether the preview is being drawn after the last of them.
  auto framesThen = [&](int n) {
    for (int i = 0; i < n; ++i) frame();
    return card.PreviewDrawing();
  };
  EXPECT_TRUE(card.PreviewDrawing()) << "bound: drawn";
  EXPECT_FALSE(framesThen(PlayerSelectAutoMonsterUI::PREVIEW_DRAW_FRAMES + 1)) << "standing still: not redrawn";
  // Moving restarts the drawing within one frame and keeps it going. Going idle stops it on the
  // next frame, without the run of extra frames that follows a binding.
  anim->PlayMoveAnim();
  EXPECT_TRUE(framesThen(1)) << "moving: drawn every frame";
  EXPECT_TRUE(framesThen(5));
  anim->PlayIdleAnim();
  EXPECT_FALSE(framesThen(1));
  DragCardTo(0, vec3(0, 0, 20));  // off the board: back into its card
  EXPECT_TRUE(card.PreviewDrawing()) << "back in its card: drawn again";
  // The return to the card counts as a fresh binding: the preview is drawn again for its limited
  // run and then rests.
  EXPECT_FALSE(framesThen(PlayerSelectAutoMonsterUI::PREVIEW_DRAW_FRAMES + 1));
}

}  // namespace
