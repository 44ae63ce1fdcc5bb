// The nest's feeding displays, the gain label and the land's clock, driven directly.
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/fake_clock.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/endgame/attribute_effect.h"
#include "game/endgame/endgame_time_counter.h"
#include "game/endgame/feed_interactions.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::GameObject;

namespace {

class DisplaysTest : public ::testing::Test {
 protected:
  runner_test::World world;
  engine::World& w() { return world.w(); }

  engine::Text& text(GameObject& parent, const char* name) {
    return w().create(name, &parent).addComponent<engine::Text>();
  }
  // A food area with its counters, ticks, progress fill, complete image and volume.
  FeedFoodInteraction& food() {
    auto& o = w().create("Food");
    auto& f = o.addComponent<FeedFoodInteraction>();
    FeedFoodInteraction::Links l;
    l.fruitText = &text(o, "Meat");
    l.pigText = &text(o, "Pig");
    l.fishText = &text(o, "Fish");
    l.fruitTick = &w().create("MeatTick", &o);
    l.pigTick = &w().create("PigTick", &o);
    l.fishTick = &w().create("FishTick", &o);
    f.Connect(l);
    complete_ = &w().create("Complete", &o);
    volume_ = &o.addComponent<engine::Volume>();
    progress_ = &w().create("Progress", &o).addComponent<engine::Image>();
    // The fill starts empty, so the value checked later must have been put there by the
    // interaction.
    progress_->fillAmount = 0.0f;
    f.ConnectDisplay({complete_, volume_, progress_});
    return f;
  }
  // These three stay null until food() has run. The world owns the objects, so the pointers hold
  // for the rest of the test.
  GameObject* complete_ = nullptr;
  engine::Volume* volume_ = nullptr;
  engine::Image* progress_ = nullptr;
};

using Items = std::vector<ItemTypeAmmount>;

TEST_F(DisplaysTest, FoodCountersShowOnlyTheKindsAskedForInTheirOwnFormat) {
  FeedFoodInteraction& f = food();
  // The first list is what has been delivered and the second what is asked for. Meat 3 of 10 and
  // fish 2 of 5 give 5 of 15 in total; pig is in neither list and stays hidden.
  f.Init(false, Items{{CartItemType::Meat, 3}, {CartItemType::Fish, 2}},
         Items{{CartItemType::Meat, 10}, {CartItemType::Fish, 5}}, {}, {});
  EXPECT_TRUE(f.CounterShown(CartItemType::Meat));
  EXPECT_TRUE(f.CounterShown(CartItemType::Fish));
  EXPECT_FALSE(f.CounterShown(CartItemType::Pig)) << "not asked for";
  EXPECT_EQ(f.Counter(CartItemType::Meat).text->text, "<sprite=0>  3/10");
  EXPECT_EQ(f.Counter(CartItemType::Fish).text->text, "<sprite=0>   2/5");
  EXPECT_EQ(f.GrandTotal(), 15);
  EXPECT_FLOAT_EQ(f.ShownProgress(), 5.0f / 15.0f);
  // ShownProgress gives the new share at once, while the image is checked after 0.3 seconds, by
  // which time its fill has to have reached it.
  world.runFor(0.3f);
  EXPECT_NEAR(progress_->fillAmount, 5.0f / 15.0f, 1e-3f);
  EXPECT_FALSE(complete_->activeSelf());
  EXPECT_TRUE(volume_->enabled());

  // Fish reaches its total: only the icon and the check mark.
  f.UpdateCurrentFish(5);
  EXPECT_EQ(f.Counter(CartItemType::Fish).text->text, "<sprite=0>");
  EXPECT_TRUE(f.Counter(CartItemType::Fish).tick->activeSelf());
  // Fish went from 2 to 5, so 3 + 5 = 8 are delivered. The divisor is still 15 after the meat
  // total below rises to 12, since the grand total was fixed by Init.
  EXPECT_FLOAT_EQ(f.ShownProgress(), 8.0f / 15.0f);
  // A total changes the counter but not the progress.
  f.UpdateTotalFruits(12);
  EXPECT_EQ(f.Counter(CartItemType::Meat).text->text, "<sprite=0>  3/12");
  EXPECT_FLOAT_EQ(f.ShownProgress(), 8.0f / 15.0f);
}

TEST_F(DisplaysTest, AStepForFishOnlyShowsTheFishCounterAndAMaxedAreaShowsItsImage) {
  FeedFoodInteraction& f = food();
  // A delivered entry of 0 is enough to show the counter. The attack piece counter in a later test
  // has a total but no delivered entry of its kind, and stays hidden.
  f.Init(false, Items{{CartItemType::Fish, 0}}, Items{{CartItemType::Fish, 4}}, {}, {});
  EXPECT_TRUE(f.CounterShown(CartItemType::Fish));
  EXPECT_FALSE(f.CounterShown(CartItemType::Meat));
  EXPECT_FALSE(f.CounterShown(CartItemType::Pig));
  f.Init(true, {}, {}, {}, {});
  EXPECT_TRUE(complete_->activeSelf());
  EXPECT_FALSE(volume_->enabled()) << "a maxed area no longer takes the cart";
  EXPECT_FALSE(f.CounterShown(CartItemType::Fish));
}

TEST_F(DisplaysTest, PieceCountersCountOnlyTheirOwnKind) {
  auto& o = w().create("Armor");
  auto& a = o.addComponent<FeedArmorPieceInteraction>();
  a.Connect({&text(o, "Count")});
  // The 9 attack pieces are there to be ignored: the counter must read 2/5 and not 11/5. The later
  // update sets the count to 4 instead of adding to it, and 4 of 5 is 0.8.
  a.Init(false, Items{{CartItemType::HealthPiece, 2}, {CartItemType::AttackPiece, 9}},
         Items{{CartItemType::HealthPiece, 5}}, {}, {});
  EXPECT_TRUE(a.CounterShown());
  EXPECT_EQ(a.Counter().text->text, "<sprite=0> 2/5");
  a.UpdateCurrentArmorPieces(4);
  EXPECT_EQ(a.Counter().text->text, "<sprite=0> 4/5");
  EXPECT_FLOAT_EQ(a.ShownProgress(), 0.8f);

  auto& o2 = w().create("Attack");
  auto& b = o2.addComponent<FeedAttackPieceInteraction>();
  b.Connect({&text(o2, "Count")});
  b.Init(false, Items{{CartItemType::HealthPiece, 2}}, Items{{CartItemType::AttackPiece, 5}}, {}, {});
  EXPECT_FALSE(b.CounterShown()) << "nothing delivered of its kind yet";
}

TEST_F(DisplaysTest, GainLabelRisesFourUnitsOverItsLifeAndGivesItselfBack) {
  auto& poolNode = w().create("Pool");
  auto& o = w().create("Gain");
  auto& label = o.addComponent<AttributeEffect>();
  label.Connect({&text(o, "Text"), nullptr, 1.0f});
  auto back = std::make_shared<int>(0);  // the copy may be given back again as the world closes
  label.InitItemToPool(&poolNode, {}, [back](PoolItem&) { ++*back; });
  label.Init("+12", {});
  // The rise is measured from this height. Half of the one-second life covers half of the four
  // units, so 2 + 2 = 4. The next run brings the time to 1.1 seconds, past the end, and the label
  // goes back to its pool once.
  o.transform().setPosition(engine::vec3(0, 2, 0));
  label.GetItemFromPool();
  world.runFor(0.5f);
  EXPECT_NEAR(o.transform().position().y, 4.0f, 0.1f);
  world.runFor(0.6f);
  EXPECT_EQ(*back, 1);
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(DisplaysTest, LandClockTicksAtOnceAndEveryRealSecondEvenWhenTheGameIsPaused) {
  auto& o = w().create("Clock");
  // The object stays inactive while the subscribers are added, so that enabling it below is what
  // causes the first tick.
  o.setActive(false);
  auto& clock = o.addComponent<EndgameTimeCounter>();
  int ticks = 0, other = 0;
  const int id = clock.AddEventCounterCallBack([&ticks](engine::DateTime) { ++ticks; });
  // A subscriber that removes itself from inside its call.
  int self = 0;
  // The callback captures self by reference and reads it when called. The id is already assigned
  // by then, because no tick comes before the clock is enabled.
  self = clock.AddEventCounterCallBack([&other, &clock, &self](engine::DateTime) {
    ++other;
    clock.RemoveEventCounterCallBack(self);
  });
  o.setActive(true);
  EXPECT_EQ(ticks, 1) << "at once when enabled";
  EXPECT_EQ(other, 1);
  // With the time scale at 0, game time stands still and only real time can drive the clock. The
  // tick on enabling plus two in 2.05 seconds make 3. The scale is global, so it is set back to 1
  // right after the run.
  engine::Time::setTimeScale(0.0f);
  world.runFor(2.05f);
  engine::Time::setTimeScale(1.0f);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(other, 1) << "removed itself";
  clock.RemoveEventCounterCallBack(id);
  world.runFor(1.0f);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
