// Contract tests of object lifecycle, activation, handles and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t = "p") : tag(std::move(t)) {}
  void rec(const char* what) {
    if (g_log) g_log->push_back(tag + "." + what);
  }
  void awake() override { rec("awake"); }
  void onEnable() override { rec("enable"); }
  void start() override { rec("start"); }
  void update() override { rec("update"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override { rec("destroy"); }
};

struct LifecycleTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> log;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  World& w() { return engine.world(); }
};
}  // namespace

TEST(Lifecycle, OrderOfStepsInATableOfCases) {
  struct Case {
    const char* name;
    std::function<void(Engine&, World&, std::vector<std::string>&)> act;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"add to active object runs awake and enable at once",
       [](Engine&, World& w, auto&) { w.create("a").addComponent<Probe>("a"); },
       {"a.awake", "a.enable"}},
      {"start runs once before the first update, updates follow",
       [](Engine& e, World& w, auto&) {
         w.create("a").addComponent<Probe>("a");
         e.frame(0.016f);
         e.frame(0.016f);
       },
       {"a.awake", "a.enable", "a.start", "a.update", "a.update"}},
      {"inactive object defers awake until activated; activation is synchronous",
       [](Engine&, World& w, auto& log) {
         auto& o = w.create("a");
         o.setActive(false);
         o.addComponent<Probe>("a");
         log.push_back("--");
         o.setActive(true);
         log.push_back("after");
       },
       {"--", "a.awake", "a.enable", "after"}},
      {"deactivating a parent disables children; reactivating enables them without a second awake",
       [](Engine&, World& w, auto&) {
         auto& p = w.create("p");
         auto& c = w.create("c", &p);
         c.addComponent<Probe>("c");
         p.setActive(false);
         p.setActive(true);
       },
       {"c.awake", "c.enable", "c.disable", "c.enable"}},
      {"component disable is separate from object activation",
       [](Engine& e, World& w, auto&) {
         auto& pr = w.create("a").addComponent<Probe>("a");
         pr.setEnabled(false);
         e.frame(0.016f);
         pr.setEnabled(true);
       },
       {"a.awake", "a.enable", "a.disable", "a.enable"}},
      {"destroy runs disable then destroy at the end of the frame, with no further update",
       [](Engine& e, World& w, auto& log) {
         auto& o = w.create("a");
         o.addComponent<Probe>("a");
         w.destroy(o);
         log.push_back("queued");
         e.frame(0.016f);
         log.push_back("end");
       },
       {"a.awake", "a.enable", "queued", "a.disable", "a.destroy", "end"}},
  };
  for (auto& c : cases) {
    std::vector<std::string> log;
    g_log = &log;
    {
      Engine e;
      c.act(e, e.world(), log);
      log.push_back("#");  // teardown lines follow
    }
    g_log = nullptr;
    std::vector<std::string> got(log.begin(), std::find(log.begin(), log.end(), "#"));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(LifecycleTest, TemplateTreeIsCompleteBeforeAwakeAndEnabledBeforeReturn) {
  struct Parent : Component {
    int childrenSeen = -1;
    void awake() override { childrenSeen = static_cast<int>(gameObject().childCount()); }
  };
  World::registerTemplate("Pair", [](World& world, GameObject* parent) -> GameObject& {
    auto& root = world.create("Pair", parent);
    root.addComponent<Parent>();
    auto& child = world.create("Child", &root);
    child.addComponent<Probe>("child");
    return root;
  });
  GameObject* obj = w().instantiate("Pair");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->getComponent<Parent>()->childrenSeen, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"child.awake", "child.enable"}));
  EXPECT_EQ(w().instantiate("NoSuchTemplate"), nullptr);
}

TEST_F(LifecycleTest, HandlesReadNoneOnceDestroyed) {
  auto& o = w().create("a");
  auto& p = o.addComponent<Probe>();
  Ref<GameObject> ro(o);
  Ref<Probe> rp(p);
  EXPECT_TRUE(ro);
  EXPECT_TRUE(rp);
  w().destroy(o);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  engine.frame(0.016f);
  EXPECT_FALSE(ro);
  // A new object reusing the slot does not revive the old handle.
  auto& other = w().create("b");
  EXPECT_FALSE(ro);
  EXPECT_EQ(Ref<GameObject>(other).get(), &other);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
  auto& o = w().create("a");
  Ref<GameObject> r(o);
  w().destroy(o, 0.5f);
  engine.run(20, 0.02f);
  EXPECT_TRUE(r);
  Time::setTimeScale(0);
  engine.run(50, 0.02f);
  EXPECT_TRUE(r);
  Time::setTimeScale(1);
  engine.run(6, 0.02f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, HierarchyAndSiblingOrder) {
  auto& root = w().create("root");
  auto& a = w().create("a", &root);
  auto& b = w().create("b", &root);
  auto& c = w().create("c", &root);
  a.setAsLastSibling();
  EXPECT_EQ(root.child(0), &b);
  EXPECT_EQ(root.child(2), &a);
  c.setAsFirstSibling();
  EXPECT_EQ(root.child(0), &c);
  auto& deep = w().create("deep", &b);
  EXPECT_EQ(root.find("b/deep"), &deep);
  EXPECT_EQ(w().findPath("root/b/deep"), &deep);
  EXPECT_EQ(root.find("b/none"), nullptr);

  root.transform().setLocalPosition({10, 0, 0});
  deep.transform().setLocalPosition({1, 0, 0});
  EXPECT_FLOAT_EQ(deep.transform().position().x, 11);
  deep.setParent(nullptr, true);  // keeps world pose
  EXPECT_FLOAT_EQ(deep.transform().position().x, 11);
  deep.setParent(&a, false);  // keeps local pose
  EXPECT_FLOAT_EQ(deep.transform().localPosition().x, 11);
}

TEST_F(LifecycleTest, FindFirstSeesActiveObjectsOnly) {
  auto& a = w().create("a");
  a.addComponent<Probe>("a");
  auto& b = w().create("b");
  b.addComponent<Probe>("b");
  EXPECT_EQ(w().findFirst<Probe>()->tag, "a");
  a.setActive(false);
  EXPECT_EQ(w().findFirst<Probe>()->tag, "b");
  b.setActive(false);
  EXPECT_EQ(w().findFirst<Probe>(), nullptr);
}

TEST_F(LifecycleTest, AwakeThatInstantiatesATemplateLeavesTheOuterTreeWhole) {
  // A pool filling itself in awake is the common case: the outer template's later
  // objects must still get their awake and enable, exactly once.
  struct Filler : Component {
    void awake() override {
      for (int i = 0; i < 3; ++i) gameObject().world().instantiate("Leaf", &gameObject());
    }
  };
  World::registerTemplate("Leaf", [](World& world, GameObject* parent) -> GameObject& {
    auto& o = world.create("leaf", parent);
    o.addComponent<Probe>("leaf");
    return o;
  });
  World::registerTemplate("Outer", [](World& world, GameObject* parent) -> GameObject& {
    auto& root = world.create("outer", parent);
    root.addComponent<Filler>();
    world.create("after", &root).addComponent<Probe>("after");
    return root;
  });
  w().instantiate("Outer");
  auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  EXPECT_EQ(count("leaf.awake"), 3);
  EXPECT_EQ(count("leaf.enable"), 3);
  EXPECT_EQ(count("after.awake"), 1);
  EXPECT_EQ(count("after.enable"), 1);
}

TEST_F(LifecycleTest, DestroyingAChildAndItsParentInOneFrameFreesEachOnce) {
  for (int order = 0; order < 2; ++order) {
    auto& parent = w().create("parent");
    auto& child = w().create("child", &parent);
    child.addComponent<Probe>("child");
    log.clear();
    if (order == 0) {
      w().destroy(child);
      w().destroy(parent);
    } else {
      w().destroy(parent);
      w().destroy(child);
    }
    engine.frame(0.016f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.destroy"), 1) << order;
    EXPECT_EQ(w().findRoot("parent"), nullptr);
  }
}
