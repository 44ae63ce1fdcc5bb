// The arena board's slots: drops and swaps, the start button, locked slots bought with
// money or adverts, the drop highlight, and drags cut short by the fight's start.
#include <gtest/gtest.h>

#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "tests/game/arena_test_support.h"

using namespace arena_test;
using engine::vec3;
using PM = PreferencesManager;

namespace {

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
  EXPECT_EQ(b.player[1]->slotStatus, SlotStatus::Empty);
}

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
  EXPECT_EQ(Wallet::Coin(), 300);
  EXPECT_EQ(b.player[1]->slotStatus, SlotStatus::Lock);
  EXPECT_FALSE(b.player[1]->Slot()->IsSlotUnlock());
}

TEST_F(SlotsTest, TheThirdWatchedAdvertUnlocksAndAPressDuringOneIsIgnored) {
  Build({Slot(4, false, 900, 3)}, 1);
  auto* s = b.player[0];
  for (int watched = 1; watched <= 3; ++watched) {
    s->OnUnlockSlotsWithAds();
    s->OnUnlockSlotsWithAds();  // pressed again while the advert runs
    ASSERT_EQ(b.pendingRewards.size(), 1u);
    auto reward = b.pendingRewards.back();
    b.pendingRewards.clear();
    reward();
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
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(b.player[static_cast<std::size_t>(i)]->dragStatus == DragStatus::Selected, i == c.expected);
  }
  // A locked slot is never shown as a drop target.
  b.slots->UpdateTargetDragSlot(SlotPos(2));
  EXPECT_EQ(b.player[2]->dragStatus, DragStatus::Default);
}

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
    b.drag->SetPointerPlanePoint(SlotPos(0));
    frame();
    frame();
    ASSERT_TRUE(b.drag->IsDraging());
    // The fight's start disables the drag controller.
    b.drag->setEnabled(false);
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

}  // namespace
