// Keyed object pools: the three modes, recycle order, cleaning and destroying,
// dead copies, tweens of copies that are out, bad pool data and the singletons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_manager.h"
#include "game/core/base_object_pool.h"
#include "game/core/object_pools.h"
#include "game/core/pool_data.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;
using engine::GameObject;
using engine::LogCapture;
using engine::vec3;

namespace {

// The first template builds an object with a pool item and one child. The second builds an object
// without a pool item, so that a pool has something it must refuse.
constexpr const char* kCube = "pooltest/Cube";
constexpr const char* kBare = "pooltest/NoPoolItem";

// Counts its enables, so a test can tell the one at creation from the one that comes with being
// taken.
struct TestItem : PoolItem {
  int enables = 0;
  void onEnable() override { ++enables; }
};

// Templates are registered through a static World function and not through one engine, so they
// outlast a single test. The flag makes later calls return at once, and any test may call this
// without knowing which one ran first.
void registerTestTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::World::registerTemplate(kCube, [](engine::World& w, GameObject* parent) -> GameObject& {
    auto& o = w.create("Cube", parent);
    o.addComponent<TestItem>();
    w.create("Glow", &o);  // a child, to see tweens below the copy's root stopped too
    return o;
  });
  engine::World::registerTemplate(kBare, [](engine::World& w, GameObject* parent) -> GameObject& {
    return w.create("Bare", parent);
  });
}

// Builds an asset with a single entry under Death. The source path is set because warnings about
// pool data begin with it.
std::shared_ptr<EffectPoolSO> assetWith(PoolMode mode, int amount, std::string tmpl = kCube) {
  auto asset = std::make_shared<EffectPoolSO>();
  asset->source = "pools/TestEffectPoolSO.json";
  asset->Add(EffectType::Death, PoolData{std::move(tmpl), amount, mode});
  return asset;
}

// Each test gets an engine of its own, so the world with its pool nodes starts fresh. Within one
// test makePool may be called several times; every call creates a new node and a new pool with
// separate copies and a separate taken order.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { registerTestTemplates(); }

  // InitPool is called by hand, so the copies exist as soon as this returns and no frame has to
  // run first. The returned reference lives as long as its node does.
  BaseObjectPool<EffectType>& makePool(PoolMode mode, int amount) {
    auto& node = engine.world().create("EffectPool");
    auto& pool = node.addComponent<BaseObjectPool<EffectType>>(assetWith(mode, amount));
    pool.InitPool();
    return pool;
  }
  // Request and take, as a user does.
  static PoolItem* take(BaseObjectPool<EffectType>& pool, GameObject* parent = nullptr) {
    // Handing out has two steps with the same name: the pool's call picks a copy, and the item's
    // own call marks it as used and moves it under the parent. The pool answers null when a
    // Permanent key has run out, hence the check.
    PoolItem* item = pool.GetItemFromPool(EffectType::Death);
    if (item) item->GetItemFromPool(parent);
    return item;
  }

  engine::Engine engine;
};

}  // namespace

// Looks at the copies right after InitPool: they must be neither in use nor active, and they must
// be children of the pool node.
TEST_F(PoolTest, InitialCopiesAreIdleInactiveAndUnderThePoolNode) {
  auto& pool = makePool(PoolMode::Permanent, 3);
  const SubObjectPool* sub = pool.GetSubPool(EffectType::Death);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->ItemCount(), 3u);
  for (const auto& ref : sub->Items()) {
    EXPECT_FALSE(ref->IsInUsed());
    EXPECT_FALSE(ref->gameObject().activeSelf());
    EXPECT_EQ(ref->gameObject().parent(), &pool.gameObject());
  }
}

// Takes all three copies and then asks a fourth time. Permanent answers null and stays at 3
// copies, Expand makes a fourth, and Recycle gives back the first one taken and stays at 3.
TEST_F(PoolTest, ExhaustedKeyFollowsItsMode) {
  struct Case {
    PoolMode mode;
    bool handsOut;
    std::size_t copiesAfter;
    bool reusesFirst;  // the fourth copy handed out is the first one taken
  };
  for (const Case c : {Case{PoolMode::Permanent, false, 3, false}, Case{PoolMode::Expand, true, 4, false},
                       Case{PoolMode::Recycle, true, 3, true}}) {
    SCOPED_TRACE(std::string(EnumToString(c.mode)));
    // A new pool for each mode, so the copies made by Expand are not counted in the Recycle round.
    auto& pool = makePool(c.mode, 3);
    std::vector<PoolItem*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(take(pool));
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_NE(taken[1], taken[2]);

    // Requested but not taken on purpose: the state in which the pool leaves the copy can then be
    // checked before a user changes it.
    PoolItem* fourth = pool.GetItemFromPool(EffectType::Death);
    EXPECT_EQ(fourth != nullptr, c.handsOut);
    EXPECT_EQ(pool.GetSubPool(EffectType::Death)->ItemCount(), c.copiesAfter);
    if (fourth) {
      // Checks both directions: Recycle must return the first copy, while the one added by Expand
      // must differ from it.
      EXPECT_EQ(fourth == taken[0], c.reusesFirst);
      EXPECT_FALSE(fourth->IsInUsed());  // handed out, not yet taken
    }
  }
}

// With copies a, b and c taken in that order, a request first looks for an idle copy and falls
// back on the head of the taken order when there is none. Taking a copy puts it at the end of that
// order, so the head is the one that has been out longest.
TEST_F(PoolTest, RecycleGivesBackTheOldestTakenButPrefersAFreeCopyInCreationOrder) {
  auto& pool = makePool(PoolMode::Recycle, 3);
  PoolItem* a = take(pool);
  PoolItem* b = take(pool);
  PoolItem* c = take(pool);
  auto& user = engine.world().create("user");
  // Moved away from the pool node, so the parent check below can fail if recycling only switches
  // the copy off.
  a->gameObject().setParent(&user);

  PoolItem* fourth = pool.GetItemFromPool(EffectType::Death);
  ASSERT_EQ(fourth, a);
  EXPECT_FALSE(a->gameObject().activeSelf());                  // given back first
  EXPECT_EQ(a->gameObject().parent(), &pool.gameObject());     // and home again
  a->GetItemFromPool(nullptr);                                 // order now: b, c, a

  b->ReturnItemToPool();  // its user is done with it
  // c is now the copy that has been out longest, yet b is idle and therefore wins. Nothing needs
  // to be pulled from a user while a free copy exists.
  EXPECT_EQ(pool.GetItemFromPool(EffectType::Death), b);
  b->GetItemFromPool(nullptr);  // order: c, a, b
  // No copy is idle any more, so the head of the order, c, is recycled.
  EXPECT_EQ(pool.GetItemFromPool(EffectType::Death), c);
}

// A request reserves nothing. The copy stays idle until its own GetItemFromPool runs, so a caller
// has to take it before the next request for the same key, or two callers end up holding the same
// copy.
TEST_F(PoolTest, RequestingTwiceWithoutTakingHandsOutTheSameCopy) {
  auto& pool = makePool(PoolMode::Permanent, 3);
  PoolItem* first = pool.GetItemFromPool(EffectType::Death);
  EXPECT_EQ(pool.GetItemFromPool(EffectType::Death), first);
  first->GetItemFromPool(nullptr);
  EXPECT_NE(pool.GetItemFromPool(EffectType::Death), first);
}

// A pool larger than one word of idle bits, taken from, given back to and thinned
// by outside destroys in a scrambled order: every request still hands out the
// first idle live copy in creation order, as a plain scan of the list would.
TEST_F(PoolTest, EveryRequestHandsOutTheFirstIdleCopyInCreationOrder) {
  // With 64-bit words, 150 copies need three of them, the last one only partly used (150 - 128 =
  // 22 bits), so the search must cross word borders and stop at the true end.
  auto& pool = makePool(PoolMode::Permanent, 150);
  const SubObjectPool* sub = pool.GetSubPool(EffectType::Death);
  // The plain model the pool is compared with. A destroyed copy reads as null through its Ref and
  // is stepped over, just as the pool has to do.
  auto firstIdleByScan = [&]() -> PoolItem* {
    for (const auto& ref : sub->Items())
      if (PoolItem* p = ref.get(); p && !p->IsInUsed()) return p;
    return nullptr;
  };
  // A fixed seed gives the same sequence of steps on every run, so a failure at a traced step can
  // be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    // Unsigned arithmetic wraps by definition, which this generator relies on. Its lowest bits
    // repeat in short cycles, so they are shifted out before the remainder is taken.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // The copies that are out at the moment. Returns pick from this list, so it must lose a copy as
  // soon as that copy is given back or destroyed.
  std::vector<PoolItem*> out;
  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE(step);
    // Values 0 to 5 take a copy, 6 to 8 give one back and 9 destroys one, roughly 60, 30 and 10
    // percent of the steps. A return with nothing out does nothing, and so does a destroy once the
    // pool has shrunk to 20 copies.
    const std::uint32_t op = next(10);
    if (op < 6) {  // request and take
      // Worked out before the request, because the request may remove dead entries from the list
      // and taking the copy ends its idle state.
      PoolItem* expected = firstIdleByScan();
      PoolItem* got = pool.GetItemFromPool(EffectType::Death);
      ASSERT_EQ(got, expected);
      if (got) {
        got->GetItemFromPool(nullptr);
        out.push_back(got);
      }
    } else if (op < 9 && !out.empty()) {  // a user gives one back
      const std::size_t k = next(static_cast<std::uint32_t>(out.size()));
      out[k]->ReturnItemToPool();
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
    } else if (op == 9 && sub->ItemCount() > 20) {  // someone destroys a copy, out or idle
      // The index runs over the raw list, which can still hold entries whose copy is dead. Such an
      // entry yields null below and the step destroys nothing.
      const std::size_t k = next(static_cast<std::uint32_t>(sub->Items().size()));
      if (PoolItem* victim = sub->Items()[k].get()) {
        // The pointer has to leave the list before the object goes, or a later step would give
        // back a destroyed copy. For an idle victim there is nothing to erase.
        std::erase(out, victim);
        engine.world().destroy(victim->gameObject());
      }
      // In the other three cases out of four the next request meets a copy that is destroyed but
      // whose destroy step has not run yet, so both states are covered.
      if (next(4) == 0) engine.frame(0.016f);  // sometimes their destroy steps run before the next request
    }
  }
  EXPECT_EQ(pool.GetItemFromPool(EffectType::Death), firstIdleByScan());
}

TEST_F(PoolTest, TakingAndGivingBackMoveTheCopyAndIgnoreRepeats) {
  auto& pool = makePool(PoolMode::Recycle, 2);
  auto& holder = engine.world().create("holder");
  // The holder stands away from the origin, so a copy that kept its local pose instead of its
  // world pose would end up at (6, 2, 3) and not at (1, 2, 3).
  holder.transform().setPosition(vec3(5, 0, 0));
  PoolItem* item = pool.GetItemFromPool(EffectType::Death);
  item->transform().setPosition(vec3(1, 2, 3));
  item->GetItemFromPool(&holder);
  EXPECT_EQ(item->gameObject().parent(), &holder);
  EXPECT_EQ(item->transform().position(), vec3(1, 2, 3));  // world pose kept
  EXPECT_TRUE(item->gameObject().activeSelf());
  // The cast holds because the template behind this pool adds a TestItem to each copy.
  EXPECT_EQ(static_cast<TestItem*>(item)->enables, 2);     // once at creation, once taken

  item->GetItemFromPool(nullptr);  // already taken: nothing, not a second order entry
  EXPECT_EQ(pool.GetSubPool(EffectType::Death)->ActiveOrder().size(), 1u);

  // The second call finds the copy idle already and must leave its parent, its active state and
  // the order as they are.
  item->ReturnItemToPool();
  item->ReturnItemToPool();
  EXPECT_EQ(item->gameObject().parent(), &pool.gameObject());
  EXPECT_FALSE(item->gameObject().activeSelf());
  EXPECT_TRUE(pool.GetSubPool(EffectType::Death)->ActiveOrder().empty());
}

// Three copies are authored and a fourth is added by Expand, all of them out. Cleaning brings the
// pool back to the authored count by destroying the extra copy, even though a user still holds it,
// and sends the other three home.
TEST_F(PoolTest, CleanTrimsExpandedCopiesEvenWhenOutAndBringsEveryCopyHome) {
  auto& pool = makePool(PoolMode::Expand, 3);
  std::vector<PoolItem*> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(take(pool));
  // A Ref turns empty when its object is destroyed, whereas the raw pointer in the vector would
  // dangle. That is also why the loop below stops before index 3.
  engine::Ref<PoolItem> extra(taken[3]);
  ASSERT_EQ(pool.GetSubPool(EffectType::Death)->ItemCount(), 4u);

  pool.CleanPool();
  // Lets the destroy asked for by the cleaning run to its end before the results are read.
  engine.frame(0.016f);
  const SubObjectPool* sub = pool.GetSubPool(EffectType::Death);
  EXPECT_EQ(sub->ItemCount(), 3u);
  EXPECT_FALSE(extra);  // destroyed although it was out
  EXPECT_TRUE(sub->ActiveOrder().empty());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(taken[i]->IsInUsed());
    EXPECT_FALSE(taken[i]->gameObject().activeSelf());
    EXPECT_EQ(taken[i]->gameObject().parent(), &pool.gameObject());
  }
}

TEST_F(PoolTest, AfterCleanARecycleKeyStartsAgainFromTheFirstCopy) {
  auto& pool = makePool(PoolMode::Recycle, 3);
  PoolItem* first = take(pool);
  take(pool);
  take(pool);
  pool.CleanPool();
  // The first copy created is also the one taken first, so a plain recycle would return it too.
  // The empty order is what shows that the cleaning took effect.
  EXPECT_TRUE(pool.GetSubPool(EffectType::Death)->ActiveOrder().empty());
  EXPECT_EQ(pool.GetItemFromPool(EffectType::Death), first);
}

TEST_F(PoolTest, CleanStopsTheTweensOfCopiesThatAreOut) {
  engine::TweenManager tweens(engine);
  // One authored copy and a second one from Expand: cleaning keeps the former and destroys the
  // latter, and the tweens have to stop on both paths.
  auto& pool = makePool(PoolMode::Expand, 1);
  PoolItem* kept = take(pool);
  PoolItem* expanded = take(pool);
  auto onRoot = engine::tw::move(kept->gameObject(), vec3(10, 0, 0), 5.0f);
  // The child is tweened as well, since stopping only what runs on the copy's root would leave
  // this one going.
  auto onChild = engine::tw::scale(*kept->gameObject().child(0), 3.0f, 5.0f);
  auto onExpanded = engine::tw::move(expanded->gameObject(), vec3(0, 10, 0), 5.0f);
  // Three frames of 0.1 s put the 5 s tweens about 0.3 s in, well before their natural end, so it
  // must be the cleaning that ends them.
  engine.run(3, 0.1f);
  ASSERT_TRUE(onRoot.isPlaying());

  pool.CleanPool();
  EXPECT_FALSE(onRoot.isActive());
  EXPECT_FALSE(onChild.isActive());
  EXPECT_FALSE(onExpanded.isActive());
  // Read after the cleaning. If a tween were still driving the copy, the following second of
  // frames would move it away from here.
  const vec3 rested = kept->transform().position();
  engine.run(10, 0.1f);
  EXPECT_EQ(kept->transform().position(), rested);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(PoolTest, DeadCopiesAreSkippedRemovedAndNeverHandedOut) {
  // All four copies are taken, so no idle one can hide how a request deals with dead entries in
  // the taken order.
  auto& pool = makePool(PoolMode::Recycle, 4);
  PoolItem* a = take(pool);
  PoolItem* b = take(pool);
  take(pool);
  take(pool);
  const SubObjectPool* sub = pool.GetSubPool(EffectType::Death);

  // The oldest taken copy is destroyed by someone else in this frame: the next
  // request must recycle b, not the dead a.
  engine.world().destroy(a->gameObject());
  EXPECT_EQ(pool.GetItemFromPool(EffectType::Death), b);
  EXPECT_EQ(sub->Items().size(), 3u);  // the dead entry went during the scan
  // Taking b again moves it to the end of the order, behind the two other live copies.
  b->GetItemFromPool(nullptr);

  // Two more die; once their destroy steps ran they are out of the taken order at
  // once, before any request.
  engine.world().destroy(sub->Items()[1]->gameObject());
  // The list now holds b and the two copies created after it, so indexes 1 and 2 are the ones to
  // destroy and b is the sole survivor.
  engine.world().destroy(sub->Items()[2]->gameObject());
  engine.frame(0.016f);
  EXPECT_EQ(sub->ActiveOrder().size(), 1u);
  EXPECT_EQ(sub->ActiveOrder()[0].get(), b);
  PoolItem* next = pool.GetItemFromPool(EffectType::Death);
  // No copy is idle and b is the only one alive, so it is recycled although it was also the last
  // one taken.
  EXPECT_EQ(next, b);
  EXPECT_EQ(sub->Items().size(), 1u);  // every dead entry removed in one call
}

TEST_F(PoolTest, DestroyPoolDestroysEveryCopyTakenOrNot) {
  auto& pool = makePool(PoolMode::Expand, 2);
  engine::Ref<PoolItem> out(take(pool));
  // The request above handed out index 0, the first idle copy, so index 1 is the one that is still
  // idle.
  engine::Ref<PoolItem> idle(pool.GetSubPool(EffectType::Death)->Items()[1].get());
  auto& elsewhere = engine.world().create("elsewhere");
  // Under another parent the copy is no longer reached through the pool node's children, so
  // DestroyPool has to find it through its own list.
  out->gameObject().setParent(&elsewhere);
  // Counted after the extra node was created, so the difference below comes from the copies alone.
  const std::size_t objects = engine.world().objectCount();
  pool.DestroyPool();
  engine.frame(0.016f);
  EXPECT_FALSE(out);
  EXPECT_FALSE(idle);
  EXPECT_EQ(engine.world().objectCount(), objects - 4);  // two copies with a child each
  EXPECT_EQ(pool.GetSubPool(EffectType::Death)->ItemCount(), 0u);
}

TEST_F(PoolTest, CopiesThatOutliveTheirPoolStayUsable) {
  PoolItem* item = nullptr;
  {
    auto& node = engine.world().create("pool");
    auto& pool = node.addComponent<BaseObjectPool<EffectType>>(assetWith(PoolMode::Permanent, 1));
    pool.InitPool();
    item = take(pool);
    // Without this step the copy could go down together with the pool node it hangs under. At the
    // root it outlives the pool.
    item->gameObject().setParent(nullptr);
    engine.world().destroy(node);  // the pool goes without its destroy step emptying it
    engine.frame(0.016f);
  }
  item->ReturnItemToPool();  // the notifications find no pool and do nothing
  EXPECT_FALSE(item->IsInUsed());
  // The copy's own destroy step is the second occasion, after the return above, on which it has to
  // manage without its pool.
  engine.world().destroy(item->gameObject());
  engine.frame(0.016f);
}

TEST_F(PoolTest, ARoundTripCreatesAndAllocatesNothingOnceWarm) {
  for (PoolMode mode : {PoolMode::Permanent, PoolMode::Expand, PoolMode::Recycle}) {
    SCOPED_TRACE(std::string(EnumToString(mode)));
    auto& pool = makePool(mode, 3);
    for (int i = 0; i < 3; ++i) take(pool);
    // Permanent and Expand get one idle copy to go round with. Without it, Permanent would answer
    // null and Expand would create a fourth copy, which allocates.
    if (mode != PoolMode::Recycle) pool.GetSubPool(EffectType::Death)->Items()[0]->ReturnItemToPool();
    const std::size_t objects = engine.world().objectCount();
    // Read as the last thing before the loop, so the setup, the first takes and the trace text are
    // not counted.
    const auto before = alloc_counter::count();
    // For Recycle, 50 requests go through the three copies sixteen times and two further, so
    // reordering the taken list is measured many times over.
    for (int i = 0; i < 50; ++i) {
      // Recycle: every copy stays out, so each request takes back the oldest one.
      PoolItem* item = take(pool);
      ASSERT_NE(item, nullptr);
      if (mode != PoolMode::Recycle) item->ReturnItemToPool();
    }
    EXPECT_EQ(alloc_counter::count() - before, 0u);
    EXPECT_EQ(engine.world().objectCount(), objects);
    EXPECT_EQ(pool.GetSubPool(EffectType::Death)->ItemCount(), 3u);
  }
}

TEST_F(PoolTest, MissingKeyTemplateOrPoolItemIsReportedAndMakesNoCopy) {
  // Counted before the pool node is created, which is why the checks below expect exactly one
  // object more.
  const std::size_t objects = engine.world().objectCount();
  // Starts before InitPool, because the two faulty entries are reported while the pool is being
  // filled.
  LogCapture log;
  auto& node = engine.world().create("EffectPool");
  auto asset = std::make_shared<EffectPoolSO>();
  asset->source = "pools/TestEffectPoolSO.json";
  asset->Add(EffectType::HitFire, PoolData{"pooltest/NotRegistered", 3, PoolMode::Expand});
  asset->Add(EffectType::HitFrost, PoolData{kBare, 3, PoolMode::Expand});
  auto& pool = node.addComponent<BaseObjectPool<EffectType>>(asset);
  pool.InitPool();
  // Runs pending destroys, so an object that was built from the bare template and then rejected no
  // longer counts.
  engine.frame(0.016f);
  EXPECT_EQ(engine.world().objectCount(), objects + 1);  // only the pool node
  EXPECT_EQ(pool.GetItemFromPool(EffectType::HitFire), nullptr);  // expand cannot make one either
  EXPECT_EQ(pool.GetItemFromPool(EffectType::HitFrost), nullptr);
  EXPECT_EQ(pool.GetItemFromPool(EffectType::EatKey), nullptr);
  // Asked a second time to show that a missing key is reported once and not per request.
  EXPECT_EQ(pool.GetItemFromPool(EffectType::EatKey), nullptr);
  engine.frame(0.016f);
  EXPECT_EQ(engine.world().objectCount(), objects + 1);

  // The whole list is compared, so repeats would fail. Each faulty entry is reported once,
  // although three copies were wanted and the requests above tried again.
  EXPECT_EQ(log.warnings(),
            (std::vector<std::string>{
                "pools/TestEffectPoolSO.json: key 'HitFire': field 'poolItem': template 'pooltest/NotRegistered' is "
                "not registered; no copy is made",
                "pools/TestEffectPoolSO.json: key 'HitFrost': field 'poolItem': template 'pooltest/NoPoolItem' has "
                "no pool item component; no copy is made",
                "pools/TestEffectPoolSO.json: field 'serializableDictionaryPoolData' has no entry for key 'EatKey'; "
                "nothing is handed out",
            }));
}

TEST(PoolDataAsset, BadEntriesAreReportedWithFileEntryAndFieldAndGetSafeDefaults) {
  // Entries count from 0. Entries 1, 2, 6 and 8 are dropped (no key, unknown key, repeated key,
  // not an object); the other five are kept, with defaults for fields that cannot be used.
  const auto root = engine::Json::parse(R"({"serializableDictionaryPoolData": [
    {"key": "Death", "poolItem": "Effect/Death", "poolAmmount": 4, "poolMode": "Recycle"},
    {"poolItem": "Effect/Nameless", "poolAmmount": 2, "poolMode": "Recycle"},
    {"key": "Dragon", "poolItem": "Effect/Dragon", "poolAmmount": 2, "poolMode": "Recycle"},
    {"key": "HitFire", "poolItem": "Effect/HitFire", "poolAmmount": -2, "poolMode": "Expand"},
    {"key": "HitFrost", "poolAmmount": 1, "poolMode": "Sometimes"},
    {"key": "EatKey", "poolItem": "Effect/EatKey", "poolAmmount": 99999999, "poolMode": 1},
    {"key": "Death", "poolItem": "Effect/Other", "poolAmmount": 1, "poolMode": "Permanent"},
    {"key": "EatItem", "poolItem": "Effect/EatItem"},
    7
  ]})");
  LogCapture log;
  EffectPoolSO asset;
  asset.LoadFromJson(root, "pools/EffectPoolSO.json");

  struct Expect {
    EffectType key;
    const char* poolItem;
    int amount;
    PoolMode mode;
  };
  // Kept entries stay in file order and the first Death wins over the second. An amount of -2
  // becomes 0, one that is too large becomes the maximum, and an unknown or missing mode becomes
  // Permanent. The number 1 in EatKey's mode is accepted as Expand.
  const std::vector<Expect> expected = {
      {EffectType::Death, "Effect/Death", 4, PoolMode::Recycle},
      {EffectType::HitFire, "Effect/HitFire", 0, PoolMode::Expand},
      {EffectType::HitFrost, "", 1, PoolMode::Permanent},
      {EffectType::EatKey, "Effect/EatKey", kMaxPoolAmmount, PoolMode::Expand},
      {EffectType::EatItem, "Effect/EatItem", 0, PoolMode::Permanent},
  };
  ASSERT_EQ(asset.GetPoolData().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [key, data] = asset.GetPoolData()[i];
    EXPECT_EQ(key, expected[i].key) << i;
    EXPECT_EQ(data.poolItem, expected[i].poolItem) << i;
    EXPECT_EQ(data.poolAmmount, expected[i].amount) << i;
    EXPECT_EQ(data.poolMode, expected[i].mode) << i;
  }
  const std::vector<std::string> fragments = {
      "pools/EffectPoolSO.json: entry 1: field 'key' is missing",
      "pools/EffectPoolSO.json: entry 2: field 'key': 'Dragon' is not a EffectType",
      "pools/EffectPoolSO.json: entry 3 ('HitFire'): field 'poolAmmount' is -2 (below 0); using 0",
      "pools/EffectPoolSO.json: entry 4 ('HitFrost'): field 'poolItem' is missing",
      "pools/EffectPoolSO.json: entry 4 ('HitFrost'): field 'poolMode' is \"Sometimes\"",
      "pools/EffectPoolSO.json: entry 5 ('EatKey'): field 'poolAmmount' is 99999999",
      "pools/EffectPoolSO.json: entry 6: field 'key': 'Death' appears again",
      "pools/EffectPoolSO.json: entry 7 ('EatItem'): field 'poolAmmount' is missing",
      "pools/EffectPoolSO.json: entry 7 ('EatItem'): field 'poolMode' is missing",
      "pools/EffectPoolSO.json: entry 8 is not an object",
  };
  for (const auto& f : fragments) EXPECT_TRUE(log.contains(engine::LogLevel::Warn, f)) << f;
  // Entries 4 and 7 give two warnings each and six others give one, ten together. The equal count
  // rules out further messages, such as one for the numeric mode in entry 5.
  EXPECT_EQ(log.warnings().size(), fragments.size());
}

TEST(PoolDataAsset, AFileWithoutTheListIsAnEmptyAssetWithAMessage) {
  LogCapture log;
  MonsterOnRoadPoolSO asset;
  // The object is valid JSON but its only list has another name. That is logged as an error and
  // not as a warning, since no entry can be read at all.
  asset.LoadFromJson(engine::Json::parse(R"({"pools": []})"), "pools/MonsterOnRoadPoolSO.json");
  EXPECT_TRUE(asset.GetPoolData().empty());
  EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                           "pools/MonsterOnRoadPoolSO.json: field 'serializableDictionaryPoolData' is missing"));
}

// Every key of every pool is authored, with a template and at least one copy;
// effects must be reusable without being given back.
template <class SO>
void checkShippedAsset() {
  SCOPED_TRACE(std::string(SO::kClassName));
  LogCapture log;
  const auto asset = LoadPoolDataAsset<SO>();
  EXPECT_TRUE(log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0].text);
  using Key = typename SO::Key;
  // With as many entries as the enum has values, finding each value below also proves that no key
  // is authored twice.
  ASSERT_EQ(asset->GetPoolData().size(), EnumCount<Key>());
  for (std::size_t i = 0; i < EnumCount<Key>(); ++i) {
    const PoolData* data = asset->Find(static_cast<Key>(i));
    ASSERT_NE(data, nullptr) << EnumToString(static_cast<Key>(i));
    EXPECT_FALSE(data->poolItem.empty());
    EXPECT_GT(data->poolAmmount, 0);
    // Effects may stay out without being returned. A Permanent pool would then run dry and answer
    // null, so the two effect key types must use one of the other modes.
    if constexpr (std::is_same_v<Key, EffectType> || std::is_same_v<Key, UIEffectType>) {
      EXPECT_NE(data->poolMode, PoolMode::Permanent);
    }
  }
}

TEST(PoolDataAsset, ShippedAssetsAuthorEveryKey) {
  // A failed ASSERT leaves only the helper it is in, so the remaining assets are still checked.
  checkShippedAsset<DynamicObjectPoolSO>();
  checkShippedAsset<EffectPoolSO>();
  checkShippedAsset<MonsterOnRoadPoolSO>();
  checkShippedAsset<MonsterProjectilePoolSO>();
  checkShippedAsset<UIEffectPoolSO>();
}

TEST(SingletonPools, InstanceOutsideARunningGameIsAnError) {
  LogCapture log;
  // No engine exists in this test, which is what the call reports as an error. With an engine
  // running but no pool in the scene, the next test gets a warning instead.
  EXPECT_EQ(SingletonEffectPool::Instance(), nullptr);
  EXPECT_EQ(log.errors(), std::vector<std::string>{"Application is not playing"});
}

TEST(SingletonPools, FirstPoolRegistersAndFillsASecondOneDestroysItself) {
  registerTestTemplates();
  engine::Engine engine;
  {
    LogCapture log;
    EXPECT_EQ(SingletonMonsterProjectilePool::Instance(), nullptr);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"No dynamic object pooler on scene"});
  }
  auto asset = std::make_shared<MonsterProjectilePoolSO>();
  asset->Add(MonsterProjectileType::Fire, PoolData{kCube, 2, PoolMode::Expand});
  auto& first = engine.world().create("ProjectilePool");
  auto& pool = first.addComponent<SingletonMonsterProjectilePool>(asset);
  // No frame has run since addComponent, so registering and filling both happen while the
  // component is being added.
  EXPECT_EQ(SingletonMonsterProjectilePool::Instance(), &pool);
  EXPECT_EQ(pool.GetSubPool(MonsterProjectileType::Fire)->ItemCount(), 2u);  // filled at creation

  LogCapture log;
  auto& second = engine.world().create("ProjectilePool (1)");
  // Watches the second node, which is destroyed by the pool component added to it and not by the
  // test.
  engine::Ref<GameObject> secondRef(second);
  second.addComponent<SingletonMonsterProjectilePool>(asset);
  EXPECT_EQ(log.warnings(), std::vector<std::string>{"An instance of EventDispatcher already exist : <ProjectilePool>, "
                                                     "So destroy this instance : <ProjectilePool (1)>!!"});
  engine.frame(0.016f);
  EXPECT_FALSE(secondRef);
  // The rejected pool must not clear or replace the registered instance on its way out.
  EXPECT_EQ(SingletonMonsterProjectilePool::Instance(), &pool);

  engine::Ref<PoolItem> copy(pool.GetItemFromPool(MonsterProjectileType::Fire));
  engine.world().destroy(first);
  engine.frame(0.016f);
  EXPECT_FALSE(copy);  // the pool's destroy step destroyed its copies
  // Asks HasInstance, because Instance would log a warning when no pool is registered.
  EXPECT_FALSE(SingletonMonsterProjectilePool::HasInstance());
}

TEST(UIEffectPoolTest, FillsAtItsStartStepNotAtCreation) {
  registerTestTemplates();
  engine::Engine engine;
  auto asset = std::make_shared<UIEffectPoolSO>();
  asset->Add(UIEffectType::Money, PoolData{kCube, 5, PoolMode::Recycle});
  auto& pool = engine.world().create("MoneyPanel").addComponent<UIEffectPool>(asset);
  // A null sub pool means that the key has not been set up at all, which is different from one
  // with no copies. The first frame runs the start step that creates it.
  EXPECT_EQ(pool.GetSubPool(UIEffectType::Money), nullptr);
  engine.frame(0.016f);
  ASSERT_NE(pool.GetSubPool(UIEffectType::Money), nullptr);
  EXPECT_EQ(pool.GetSubPool(UIEffectType::Money)->ItemCount(), 5u);
}
