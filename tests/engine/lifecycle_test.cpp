// Contract tests of object lifecycle, activation, handles and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
// Shared by all the probes and null outside a recording, so whoever sets it must clear it before
// the vector it points to dies.
std::vector<std::string>* g_log = nullptr;

// Writes one "tag.event" line per callback it receives, which lets a test compare the whole order
// of calls as a plain list of strings.
struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t = "p") : tag(std::move(t)) {}
  void rec(const char* what) {
    // Engine teardown still calls into probes after a fixture has cleared the pointer, so a null
    // log must simply drop the line.
    if (g_log) g_log->push_back(tag + "." + what);
  }
  void awake() override { rec("awake"); }
  void onEnable() override { rec("enable"); }
  void start() override { rec("start"); }
  void update() override { rec("update"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override { rec("destroy"); }
};

// Members die in reverse order, so log goes before engine, and the engine's teardown may still
// fire probe callbacks after that.
struct LifecycleTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> log;
  void SetUp() override { g_log = &log; }
  // Runs before any member is destroyed. Without it, probes torn down with the engine would push
  // into a vector that no longer exists.
  void TearDown() override { g_log = nullptr; }
  World& w() { return engine.world(); }
};
}  // namespace

TEST(Lifecycle, OrderOfStepsInATableOfCases) {
  struct Case {
    const char* name;
    // The log is passed in so that a case can push its own markers between the probe lines and
    // show what ran synchronously.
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
         // The first frame yields both start and update, the second only update, hence one a.start
         // and two a.update lines.
         e.frame(0.016f);
         e.frame(0.016f);
       },
       {"a.awake", "a.enable", "a.start", "a.update", "a.update"}},
      {"inactive object defers awake until activated; activation is synchronous",
       [](Engine&, World& w, auto& log) {
         auto& o = w.create("a");
         // Must come before addComponent: on an active object awake would run at once and land
         // ahead of the "--" marker.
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
         // Switched off before any frame has run, so the frame below gives neither start nor
         // update. Turning it back on adds only a.enable, because start waits for a later frame.
         pr.setEnabled(false);
         e.frame(0.016f);
         pr.setEnabled(true);
       },
       {"a.awake", "a.enable", "a.disable", "a.enable"}},
      {"destroy runs disable then destroy at the end of the frame, with no further update",
       [](Engine& e, World& w, auto& log) {
         auto& o = w.create("a");
         o.addComponent<Probe>("a");
         // Only queues the removal: "queued" is logged before a.disable. The probe has not started
         // yet, and the frame that removes it must not start or update it either.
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
      // Scoped so that the engine dies while log and g_log are still valid. Its teardown lines
      // then land behind the "#" marker, where they cannot disturb the comparison.
      Engine e;
      c.act(e, e.world(), log);
      log.push_back("#");  // teardown lines follow
    }
    g_log = nullptr;
    // Keeps only what came before the marker, so the expected lists need not mention the disable
    // and destroy lines of probes still alive at the end of a case.
    std::vector<std::string> got(log.begin(), std::find(log.begin(), log.end(), "#"));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(LifecycleTest, TemplateTreeIsCompleteBeforeAwakeAndEnabledBeforeReturn) {
  struct Parent : Component {
    // Starts at -1 so that an awake that never ran (-1) can be told from one that ran before the
    // child existed (0).
    int childrenSeen = -1;
    void awake() override { childrenSeen = static_cast<int>(gameObject().childCount()); }
  };
  // Parent is added before the child is created, so calling awake straight from addComponent, as
  // happens outside a template, would see no children. The expected count of 1 proves that awake
  // waits for the whole tree.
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
  // No frame has run since instantiate, so these lines show that awake and enable finished before
  // it returned. Parent writes nothing to the log.
  EXPECT_EQ(log, (std::vector<std::string>{"child.awake", "child.enable"}));
  EXPECT_EQ(w().instantiate("NoSuchTemplate"), nullptr);
}

TEST_F(LifecycleTest, ATemplateNameHasOneOwner) {
  // Each step registers under a fresh name prefix; `built` names the tree the name builds after the steps.
  struct Step {
    const char* owner;  // nullptr: a stand-in
    const char* look;
    bool accepted;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* built;
    int warnings;
  };
  const std::vector<Case> cases = {
      {"a second owner is refused with a warning", {{"road", "first", true}, {"module", "second", false}}, "first", 1},
      {"the same owner replaces its own", {{"road", "first", true}, {"road", "again", true}}, "again", 0},
      {"an owner replaces a stand-in", {{nullptr, "plain", true}, {"road", "real", true}}, "real", 0},
      {"a stand-in never replaces an owner", {{"road", "real", true}, {nullptr, "plain", false}}, "real", 0},
      {"a stand-in never replaces a stand-in", {{nullptr, "plain", true}, {nullptr, "other", false}}, "plain", 0},
      {"after a stand-in the first owner holds the name",
       {{nullptr, "plain", true}, {"road", "real", true}, {"module", "late", false}},
       "real",
       1},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Registration is static and not tied to this fixture's world, so every case takes its own
    // name (Owned0, Owned1 and so on) to start without an owner.
    const std::string name = "Owned" + std::to_string(n++);
    LogCapture capture;
    for (const Step& s : c.steps) {
      const std::string look = s.look;
      // The look is captured by value because the template is called after the step loop, when the
      // local string is gone. It becomes the object's name and so reveals which definition won.
      Template build = [look](World& world, GameObject* parent) -> GameObject& { return world.create(look, parent); };
      const bool accepted = s.owner ? World::registerTemplate(name, build, s.owner)
                                    : World::registerStandInTemplate(name, build);
      EXPECT_EQ(accepted, s.accepted) << c.name << ": " << s.look;
    }
    GameObject* obj = w().instantiate(name);
    ASSERT_NE(obj, nullptr) << c.name;
    EXPECT_EQ(obj->name(), c.built) << c.name;
    EXPECT_EQ(static_cast<int>(capture.warnings().size()), c.warnings) << c.name;
  }
  LogCapture capture;
  // Here the full text is compared, since the warning has to name the template, the owner that
  // keeps it and the owner that was turned away.
  World::registerTemplate("OwnedNamed", [](World& world, GameObject* p) -> GameObject& { return world.create("a", p); },
                          "road items");
  World::registerTemplate("OwnedNamed", [](World& world, GameObject* p) -> GameObject& { return world.create("b", p); },
                          "level modules");
  EXPECT_EQ(capture.warnings(), (std::vector<std::string>{"Template \"OwnedNamed\" already belongs to \"road items\"; "
                                                          "the definition from \"level modules\" is ignored"}));
}

TEST_F(LifecycleTest, HandlesReadNoneOnceDestroyed) {
  auto& o = w().create("a");
  auto& p = o.addComponent<Probe>();
  Ref<GameObject> ro(o);
  Ref<Probe> rp(p);
  EXPECT_TRUE(ro);
  EXPECT_TRUE(rp);
  w().destroy(o);
  // Handles turn false as soon as destroy is called, although the object itself is only removed at
  // the end of the frame below.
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
  // 20 frames of 0.02 s make 0.4 s, still short of the 0.5 s delay.
  engine.run(20, 0.02f);
  EXPECT_TRUE(r);
  // At scale 0 another 50 frames, a full unscaled second, must add nothing to the delay.
  Time::setTimeScale(0);
  engine.run(50, 0.02f);
  EXPECT_TRUE(r);
  Time::setTimeScale(1);
  // Six more frames bring the scaled total from 0.4 to 0.52 s, just past the delay.
  engine.run(6, 0.02f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, HierarchyAndSiblingOrder) {
  auto& root = w().create("root");
  auto& a = w().create("a", &root);
  auto& b = w().create("b", &root);
  auto& c = w().create("c", &root);
  // The order goes from a, b, c to b, c, a here, and to c, b, a once c is moved to the front.
  a.setAsLastSibling();
  EXPECT_EQ(root.child(0), &b);
  EXPECT_EQ(root.child(2), &a);
  c.setAsFirstSibling();
  EXPECT_EQ(root.child(0), &c);
  auto& deep = w().create("deep", &b);
  // find starts below the object it is called on, so the path leaves out "root", while findPath
  // starts at the world and has to name it.
  EXPECT_EQ(root.find("b/deep"), &deep);
  EXPECT_EQ(w().findPath("root/b/deep"), &deep);
  EXPECT_EQ(root.find("b/none"), nullptr);

  root.transform().setLocalPosition({10, 0, 0});
  deep.transform().setLocalPosition({1, 0, 0});
  // The parent b sits at its default pose, so the world x is 10 from root plus 1 of its own.
  EXPECT_FLOAT_EQ(deep.transform().position().x, 11);
  deep.setParent(nullptr, true);  // keeps world pose
  EXPECT_FLOAT_EQ(deep.transform().position().x, 11);
  // The local x became 11 when deep turned into a root. Keeping it under a, whose root stands at
  // 10, changes the world position instead.
  deep.setParent(&a, false);  // keeps local pose
  EXPECT_FLOAT_EQ(deep.transform().localPosition().x, 11);
}

TEST_F(LifecycleTest, FindFirstSeesActiveObjectsOnly) {
  auto& a = w().create("a");
  a.addComponent<Probe>("a");
  auto& b = w().create("b");
  b.addComponent<Probe>("b");
  // Both probes qualify at first and the one created earlier is returned. Each deactivation then
  // moves the answer on, down to null.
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
      // Runs while the outer tree is still being woken, so new objects with their own pending
      // callbacks appear in the middle of that work.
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
    // Comes after Filler in the template, so its callbacks are the ones that would be lost or
    // doubled if the nested instantiate disturbed the outer list.
    world.create("after", &root).addComponent<Probe>("after");
    return root;
  });
  w().instantiate("Outer");
  // Counts lines instead of comparing the whole log, which leaves the order between leaves and
  // "after" open.
  auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  EXPECT_EQ(count("leaf.awake"), 3);
  EXPECT_EQ(count("leaf.enable"), 3);
  EXPECT_EQ(count("after.awake"), 1);
  EXPECT_EQ(count("after.enable"), 1);
}

TEST_F(LifecycleTest, DestroyingAChildAndItsParentInOneFrameFreesEachOnce) {
  // The child is doomed twice, by its own request and through its parent. Both orders are tried,
  // since either request may be handled first.
  for (int order = 0; order < 2; ++order) {
    auto& parent = w().create("parent");
    auto& child = w().create("child", &parent);
    child.addComponent<Probe>("child");
    // Drops this round's awake and enable lines and everything from the round before, so the count
    // below covers one round only.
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
    // Also keeps the rounds apart: no "parent" root is left over when the second one is created.
    EXPECT_EQ(w().findRoot("parent"), nullptr);
  }
}

// The frame passes list only live components; enabling, disabling and re-activating in
// any order must keep updates in creation order, once per frame, and never reach a
// component that is off.
TEST_F(LifecycleTest, UpdatesFollowCreationOrderWhateverTheOrderOfEnabling) {
  GameObject& a = w().create("a");
  GameObject& b = w().create("b");
  GameObject& c = w().create("c");
  Probe& pa = a.addComponent<Probe>("a");
  Probe& pb = b.addComponent<Probe>("b");
  Probe& pc = c.addComponent<Probe>("c");
  // Uses up the start callbacks, so the frames measured below differ only in their updates.
  engine.frame(0.02f);
  // Each call clears the log, steps exactly one frame and returns just the update lines. Enable
  // and disable lines written since the last call are thrown away.
  auto updates = [&] {
    log.clear();
    engine.frame(0.02f);
    std::vector<std::string> u;
    for (auto& s : log)
      if (s.find(".update") != std::string::npos) u.push_back(s);
    return u;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.update", "b.update", "c.update"}));
  a.setActive(false);
  pc.setEnabled(false);
  EXPECT_EQ(updates(), (std::vector<std::string>{"b.update"}));
  pc.setEnabled(true);  // back on in reverse order of creation
  a.setActive(true);
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.update", "b.update", "c.update"}));
  pb.setEnabled(false);
  // The net state is unchanged, but a list that added b again without noticing its old entry would
  // update it twice.
  pb.setEnabled(true);  // off and on again between two frames: still once
  pa.setEnabled(false);
  EXPECT_EQ(updates(), (std::vector<std::string>{"b.update", "c.update"}));
}

namespace {
// Switches another component off or on from inside its own update.
struct Toggler : Component {
  Component* other = nullptr;
  bool on = false;
  int updates = 0;
  void update() override {
    ++updates;
    // Applied on every update, not just on a change, so setEnabled is also called with the state
    // the other component already has.
    if (other) other->setEnabled(on);
  }
};
struct Counter : Component {
  int updates = 0;
  void update() override { ++updates; }
};
}  // namespace

TEST_F(LifecycleTest, ComponentSwitchedDuringTheUpdatePassTakesEffectCleanly) {
  GameObject& o = w().create("o");
  // Added before the Counter so that it updates first and can switch the Counter before its turn
  // in the same pass.
  Toggler& t = o.addComponent<Toggler>();
  Counter& later = o.addComponent<Counter>();
  t.other = &later;
  engine.frame(0.02f);  // starts; turned off before its turn in the pass: not stepped
  t.on = false;
  engine.frame(0.02f);
  EXPECT_EQ(later.updates, 0);
  t.on = true;
  engine.frame(0.02f);  // rejoins during the pass; steps from the next frame on
  EXPECT_EQ(later.updates, 0);
  engine.frame(0.02f);
  engine.frame(0.02f);
  EXPECT_EQ(later.updates, 2);  // exactly once per frame
  // The Toggler ran in all five frames. The Counter missed three: off in the first two, and
  // rejoined too late in the third.
  EXPECT_EQ(t.updates, 5);
}

TEST_F(LifecycleTest, CachedWorldPoseFollowsParentMovesAndReparenting) {
  GameObject& root = w().create("root");
  GameObject& mid = w().create("mid", &root);
  GameObject& leaf = w().create("leaf", &mid);
  mid.transform().setLocalPosition(vec3(1, 0, 0));
  leaf.transform().setLocalPosition(vec3(0, 0, 2));
  // This read matters beyond its value: it gives leaf a computed pose, which every later change
  // above it has to invalidate.
  EXPECT_NEAR(glm::distance(leaf.transform().position(), vec3(1, 0, 2)), 0.0f, 1e-5f);
  // Moves above a node whose pose was already read.
  root.transform().setLocalPosition(vec3(0, 5, 0));
  EXPECT_NEAR(glm::distance(leaf.transform().position(), vec3(1, 5, 2)), 0.0f, 1e-5f);
  root.transform().setLocalEulerAngles(vec3(0, 90, 0));
  // A yaw of 90 turns +X into -Z and +Z into +X, so the offset (1, 0, 2) becomes (2, 0, -1), and
  // root adds 5 in y.
  EXPECT_NEAR(glm::distance(leaf.transform().position(), vec3(2, 5, -1)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(leaf.transform().forward(), vec3(1, 0, 0)), 0.0f, 1e-4f);
  root.transform().setLocalScale(vec3(2));
  EXPECT_NEAR(glm::distance(leaf.transform().lossyScale(), vec3(2)), 0.0f, 1e-5f);
  // A new parent, keeping the local pose.
  GameObject& other = w().create("other");
  other.transform().setPosition(vec3(10, 0, 0));
  leaf.setParent(&other, false);
  // Nothing of the old chain may remain: root's yaw and its scale of 2 are gone, leaving 10 plus
  // the local offset (0, 0, 2).
  EXPECT_NEAR(glm::distance(leaf.transform().position(), vec3(10, 0, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(leaf.transform().lossyScale(), vec3(1)), 0.0f, 1e-5f);
  // Keeping the world pose, then moving the new parent.
  leaf.setParent(&mid, true);
  EXPECT_NEAR(glm::distance(leaf.transform().position(), vec3(10, 0, 2)), 0.0f, 1e-4f);
  // One local unit along Z is doubled by root's scale and turned to +X by its yaw, so leaf moves
  // from x 10 to 12.
  mid.transform().setLocalPosition(mid.transform().localPosition() + vec3(0, 0, 1));
  EXPECT_NEAR(glm::distance(leaf.transform().position(), vec3(12, 0, 2)), 0.0f, 1e-3f);
}
