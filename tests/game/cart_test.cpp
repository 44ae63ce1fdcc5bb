// The cart: layers filling and stacking, items knocked off newest first, taking by
// kind, doubling and converting, the sway of upper layers, collecting from the road
// through contacts, and the road copy's hand-over to the cart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "game/core/object_pools.h"
#include "game/core/pool_data.h"
#include "game/runner/cart_item.h"
#include "game/runner/cart_layer.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "game/runner/runner_templates.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::vec3;
using Kind = CartItemType;

namespace {

// Builds a cart with an empty layer holder and a pool of five kinds of item, without a runner.
// Tests fill it through stack() and read the result straight from the cart, mostly without running
// a frame.
class CartTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  SingletonDynamicObjectPool* pool = nullptr;
  PlayerCartController* cart = nullptr;

  void SetUp() override {
    // The pool entries below name their templates by path, so the templates are registered before
    // the pool is asked for an item.
    RegisterRunnerTemplates();
    auto data = std::make_shared<DynamicObjectPoolSO>();
    for (auto key : {DynamicObjectType::Meat, DynamicObjectType::Pig, DynamicObjectType::Fish,
                     DynamicObjectType::HealthPiece, DynamicObjectType::AttackPiece})
      data->Add(key, PoolData{"DynamicObject/" + std::string(EnumToString(key)), 8, PoolMode::Expand});
    pool = &world.w().create("DynamicPool").addComponent<SingletonDynamicObjectPool>(data);
    auto& cartObj = world.w().create("Cart");
    auto& holder = world.w().create("LayerHolder", &cartObj);
    cart = &cartObj.addComponent<PlayerCartController>();
    // The holder is set before the first item goes in, since the cart's layers are placed under
    // it.
    cart->layerHolderTransform.reset(&holder);
  }

  // Gives an item in the state it has on the road: taken from the pool, switched into use, then
  // set up as a road copy. Adding it to the cart afterwards goes through the same hand-over as in
  // a run.
  CartItem& take(Kind kind) {
    auto* item = dynamic_cast<CartItem*>(pool->GetItemFromPool(CartItem::PoolKeyOf(kind)));
    EXPECT_NE(item, nullptr);
    item->GetItemFromPool(nullptr);
    item->InitOnRoad();
    return *item;
  }
  // Adds the items in the order given and returns them in that order, so the last element is the
  // newest one and the first that a hit knocks off.
  std::vector<CartItem*> stack(std::initializer_list<Kind> kinds, bool instant = true) {
    std::vector<CartItem*> out;
    for (Kind k : kinds) {
      CartItem& item = take(k);
      if (instant)
        cart->AddItemToCartInstant(item);
      else
        cart->AddItemToCart(item);
      out.push_back(&item);
    }
    return out;
  }
  // The index is a place in the cart's list and does not identify one layer for good. When a lower
  // layer empties, another object takes its place, so a test that follows one layer has to keep
  // its pointer.
  CartLayer& layer(int i) { return *cart->cartLayerList[static_cast<std::size_t>(i)]; }
};

TEST_F(CartTest, FullLayerStartsTheNextOneAtItsHeight) {
  // A layer holds four items. The fourth fills layer 0 without opening another one, and the fifth
  // is what brings layer 1 into use, one unit higher.
  stack({Kind::Meat, Kind::Meat, Kind::Fish, Kind::Pig});
  EXPECT_EQ(cart->CurrentLayer(), 0);
  stack({Kind::Fish});
  ASSERT_EQ(cart->CurrentLayer(), 1);
  EXPECT_FLOAT_EQ(layer(1).transform().localPosition().y, 1.0f);
  EXPECT_EQ(layer(1).PreLayer(), &layer(0));
  EXPECT_EQ(cart->TotalItemCount(), 5);
  EXPECT_EQ(cart->CountOf(Kind::Fish), 2);
}

TEST_F(CartTest, HitsKnockTheNewestItemsOff) {
  // leftLayer follows from leftCount at four items a layer: 6 left means layer 1, exactly 4 left
  // means layer 0, and an empty cart gives -1. A hit for more items than there are takes what is
  // left, as in 2 minus 3.
  struct Case {
    int stacked, removed, leftCount, leftLayer;
  } cases[] = {{5, 3, 2, 0}, {2, 3, 0, -1}, {0, 3, 0, -1}, {9, 3, 6, 1}, {8, 4, 4, 0}};
  for (const Case& c : cases) {
    cart->ResetItemFromCart();
    std::vector<CartItem*> items;
    // Kinds alternate, so removing by kind instead of by age would leave the wrong items behind.
    // Each call adds a single item, and its pointer is kept in stacking order.
    for (int i = 0; i < c.stacked; ++i) items.push_back(stack({i % 2 ? Kind::Fish : Kind::Meat})[0]);
    cart->RemoveItemFromCart(c.removed);
    EXPECT_EQ(cart->TotalItemCount(), c.leftCount) << c.stacked << " minus " << c.removed;
    EXPECT_EQ(cart->CurrentItemCount(), c.leftCount);
    EXPECT_EQ(cart->CurrentLayer(), c.leftLayer) << c.stacked << " minus " << c.removed;
    // Items are listed oldest first, so exactly those below leftCount must remain. With 5 stacked
    // and 3 removed, items 0 and 1 stay.
    for (int i = 0; i < c.stacked; ++i)
      EXPECT_EQ(items[i]->isInCart, i < c.leftCount) << "item " << i << " of " << c.stacked;
    // Layers are kept between cases once made, so the second one may exist from an earlier, taller
    // stack. It must then be switched off, or an empty layer would still be active.
    if (c.leftLayer < 1 && cart->cartLayerList.size() > 1) {
      EXPECT_FALSE(layer(1).gameObject().activeSelf());
    }
  }
  // After a cart emptied by a hit, the next item goes into layer 0 again.
  cart->ResetItemFromCart();
  stack({Kind::Meat, Kind::Fish});
  cart->RemoveItemFromCart(3);
  ASSERT_EQ(cart->CurrentLayer(), -1);
  stack({Kind::Pig});
  EXPECT_EQ(cart->CurrentLayer(), 0);
  EXPECT_EQ(layer(0).ItemCount(), 1);
}

TEST_F(CartTest, KnockedOffItemsFlyBackAndReturnToThePool) {
  auto items = stack({Kind::Meat, Kind::Meat, Kind::Meat});
  // Read before the hit, because the item leaves its parent and starts flying from this position.
  const float z = items[2]->transform().position().z;
  cart->RemoveItemFromCart(1);
  EXPECT_EQ(items[2]->gameObject().parent(), nullptr);
  // The road model must be showing as soon as the hit returns, as the item is seen on its own
  // while it flies.
  EXPECT_TRUE(items[2]->foodOnRoadModel->activeSelf());
  world.runFor(0.5f);
  EXPECT_NEAR(items[2]->transform().position().z, z - 10.0f, 0.05f);
  EXPECT_TRUE(items[2]->IsInUsed());
  // Brings the total to 0.65 s, just past the 0.6 s at which the item goes back.
  world.runFor(0.15f);
  EXPECT_FALSE(items[2]->IsInUsed()) << "back in the pool 0.6 s after the hit";
  EXPECT_TRUE(items[1]->IsInUsed());
  // Two hits in a row each take the newest items still in the cart.
  cart->RemoveItemFromCart(1);
  // No frame runs between the two hits. The first item is still in flight, so the second hit must
  // not count it again.
  cart->RemoveItemFromCart(1);
  EXPECT_FALSE(items[1]->isInCart);
  EXPECT_FALSE(items[0]->isInCart);
}

TEST_F(CartTest, TakingTheLastItemOfALayerDropsTheLayersAbove) {
  stack({Kind::Meat, Kind::Pig, Kind::Pig, Kind::Pig, Kind::Fish, Kind::Fish, Kind::Fish, Kind::Fish});
  // The pointer is kept to show that the upper layer object itself moves down, rather than its
  // items being poured into the emptied one.
  CartLayer* fishLayer = &layer(1);
  // Takes the three pigs and leaves the meat, so layer 0 stays in place at one item. Only the next
  // take empties it and shifts the fish layer.
  for (int i = 0; i < 3; ++i) ASSERT_NE(cart->TakeItemFromCart(Kind::Pig), nullptr);
  EXPECT_EQ(layer(0).ItemCount(), 1);
  CartItem* meat = cart->TakeItemFromCart(Kind::Meat);
  ASSERT_NE(meat, nullptr);
  EXPECT_FALSE(meat->isInCart);
  EXPECT_EQ(meat->gameObject().parent(), nullptr);
  EXPECT_EQ(&layer(0), fishLayer);
  EXPECT_EQ(layer(0).index, 0);
  EXPECT_FLOAT_EQ(layer(0).transform().localPosition().y, 0.0f);
  EXPECT_EQ(layer(0).PreLayer(), nullptr);
  EXPECT_FALSE(layer(1).gameObject().activeSelf()) << "the emptied layer waits at the end as a spare";
  EXPECT_EQ(cart->CurrentLayer(), 0);
  EXPECT_EQ(cart->TotalItemCount(), 4);
  // A kind that is not in the cart gives none and changes nothing.
  EXPECT_EQ(cart->TakeItemFromCart(Kind::AttackPiece), nullptr);
  EXPECT_EQ(cart->TotalItemCount(), 4);
  // The newest fish comes out first.
  CartItem* newest = layer(0).Items().back();
  // Four fish are left and look alike by kind, so the pointer is what tells that the last one in
  // is the first one out.
  EXPECT_EQ(cart->TakeItemFromCart(Kind::Fish), newest);
}

TEST_F(CartTest, DoublingAddsOneNewCopyOfEveryItemOnTop) {
  // Three meat and one health piece fill layer 0 exactly, so the four copies make up layer 1
  // alone. They arrive grouped by kind and not in stacking order: the health piece was second
  // below and comes last above.
  stack({Kind::Meat, Kind::HealthPiece, Kind::Meat, Kind::Meat});
  cart->DoubleItem();
  EXPECT_EQ(cart->CountOf(Kind::Meat), 6);
  EXPECT_EQ(cart->CountOf(Kind::HealthPiece), 2);
  EXPECT_EQ(cart->TotalItemCount(), 8);
  // The new ones sit in the layer above, meat first and the health piece last.
  ASSERT_EQ(cart->CurrentLayer(), 1);
  EXPECT_EQ(layer(1).Items().back()->CurrentItemType(), Kind::HealthPiece);
  EXPECT_EQ(layer(1).Items().front()->CurrentItemType(), Kind::Meat);
}

TEST_F(CartTest, ConvertingSwapsEveryItemForOneKind) {
  auto old = stack({Kind::Meat, Kind::Pig, Kind::Fish, Kind::HealthPiece, Kind::AttackPiece, Kind::Meat, Kind::Pig});
  const vec3 shop(5, 0, 5);
  // The counts change at once, while the old items are still flying to the shop. They are out of
  // the cart by then, so their return to the pool must not lower the total, which is checked again
  // at the end.
  cart->ConvertItemToItem(Kind::Fish, shop);
  EXPECT_EQ(cart->TotalItemCount(), 7);
  EXPECT_EQ(cart->CountOf(Kind::Fish), 7);
  world.runFor(0.5f);
  // The list of old items includes a fish. It flies to the shop as well, so an item already of the
  // wanted kind is swapped like the others.
  for (CartItem* item : old) EXPECT_NEAR(glm::length(item->transform().position() - shop), 0.0f, 0.05f);
  world.runFor(0.15f);
  for (CartItem* item : old) EXPECT_FALSE(item->IsInUsed());
  EXPECT_EQ(cart->TotalItemCount(), 7);
}

TEST_F(CartTest, UpperLayersSwayBehindAndSettleOnTheLowerOne) {
  // Nine items make three layers of 4, 4 and 1, the fewest that show a lag building up from layer
  // to layer.
  stack({Kind::Meat, Kind::Meat, Kind::Meat, Kind::Meat, Kind::Fish, Kind::Fish, Kind::Fish, Kind::Fish, Kind::Pig});
  world.runFor(0.2f);
  auto& cartObj = cart->gameObject();
  cartObj.transform().setPosition(vec3(1.0f, 0, 0));
  // A single short frame is enough to see the lag. After a longer run the layers would have caught
  // up and the order below could not be checked.
  world.engine->frame(1.0f / 60.0f);
  const float x0 = layer(0).transform().position().x;
  const float x1 = layer(1).transform().position().x;
  const float x2 = layer(2).transform().position().x;
  EXPECT_FLOAT_EQ(x0, 1.0f) << "layer 0 rides on the cart";
  EXPECT_LT(x1, x0);
  EXPECT_LT(x2, x1) << "each layer lags the one below";
  world.runFor(1.0f);
  EXPECT_FLOAT_EQ(layer(2).transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(layer(2).transform().localPosition().y, 2.0f);
}

TEST_F(CartTest, CollectedRoadCopyLeavesItsModule) {
  CartItem& item = take(Kind::Meat);
  // The module remembers this number for the copy it placed. Once the number differs, the copy
  // belongs to someone else and the module must leave it alone.
  const auto placed = item.RoadGeneration();
  int told = 0;
  item.onLeftRoad = [&](CartItem&) { ++told; };
  cart->AddItemToCart(item);
  EXPECT_EQ(told, 1);
  EXPECT_NE(item.RoadGeneration(), placed) << "the module can tell the copy is no longer its own";
  cart->RemoveItemFromCart(1);
  world.runFor(0.7f);
  ASSERT_FALSE(item.IsInUsed());
  CartItem& again = take(Kind::Meat);
  EXPECT_NE(again.RoadGeneration(), placed);
  // Taking a copy from the pool again must not call the old module's callback a second time.
  EXPECT_EQ(told, 1);
}

TEST_F(CartTest, RunnerCollectsFoodItTouchesOnTheRoad) {
  // This runner brings its own cart, so the counts below are read from runner.cart and not from
  // the fixture's.
  RunnerSetup runner = BuildRunner(world.w(), nullptr, nullptr);
  auto paths = world.straightPaths(2);
  runner.player->Init(paths, [] {}, [] {});
  CartItem& onPath = take(Kind::Fish);
  onPath.transform().setPosition(vec3(0, 0, 40));
  CartItem& aside = take(Kind::Pig);
  // The item stands 2.5 units beside the path. The plain volume passes it without contact, and the
  // enlarged one reaches it.
  aside.transform().setPosition(vec3(2.5f, 0, 42));
  runner.player->StartRun();
  world.runFor(0.6f);
  EXPECT_TRUE(onPath.isInCart);
  EXPECT_FALSE(aside.isInCart) << "out of reach at the side of the road";
  EXPECT_EQ(runner.cart->TotalItemCount(), 1);
  EXPECT_EQ(events.count(AudioMainEventType::EatFruit), 1);
  // While magnetised the enlarged volume reaches it.
  runner.player->StartMagnetize(5.0f);
  world.runFor(0.1f);
  EXPECT_TRUE(aside.isInCart);
  EXPECT_EQ(runner.cart->TotalItemCount(), 2);
}

}  // namespace
