// Contract tests of contacts, bodies, casts and ray-plane math.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/physics/body.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/contact_lookup.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/ray.h"
#include "engine/physics/volume.h"
#include "engine/time/time.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// Frame time handed to the engine, in seconds. The tests count on one fixed step per frame, so 50
// steps make 1 s.
constexpr float kStep = 0.02f;

// Physics is built from the engine, so it has to be declared after it: members are constructed in
// this order and destroyed in reverse. Tests place volumes, call step(), and compare what the
// recorded handlers wrote into events.
struct PhysicsTest : ::testing::Test {
  Engine engine;
  Physics physics{engine};
  std::vector<std::string> events;

  World& w() { return engine.world(); }
  void step(int n = 1) { engine.run(n, kStep); }

  // Records "enter self<-other" / "leave self<-other" for a volume.
  Volume& record(Volume& v) {
    // The handlers capture the fixture and append to events. They are registered before any
    // handler a test adds to the same volume.
    v.onEnter([this](Volume& self, Volume& other) {
      events.push_back("enter " + self.gameObject().name() + "<-" + other.gameObject().name());
    });
    v.onLeave([this](Volume& self, Volume& other) {
      events.push_back("leave " + self.gameObject().name() + "<-" + other.gameObject().name());
    });
    return v;
  }
  // A trigger box area without a body.
  Volume& area(const std::string& name, vec3 pos, vec3 size = vec3(4)) {
    GameObject& o = w().create(name);
    o.transform().setPosition(pos);
    // Having no body, two areas never form a contact with each other. A body has to come into
    // reach.
    return record(o.addComponent<Volume>().asBox(size).setTrigger(true));
  }
  // A kinematic body with a unit sphere volume.
  Volume& runner(const std::string& name, vec3 pos, bool trigger = false) {
    // The body is added with its default argument, which makes it kinematic: tests move it by
    // setting its position.
    GameObject& o = w().create(name);
    o.transform().setPosition(pos);
    o.addComponent<Body>();
    return record(o.addComponent<Volume>().asSphere(1.0f).setTrigger(trigger));
  }
  // Returns and clears the record, so each expectation covers only what happened since the
  // previous call.
  std::vector<std::string> take() {
    auto e = events;
    events.clear();
    return e;
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(PhysicsTest, EnterOnceLeaveOnceBothSidesTold) {
  // A size of 4 centred on z = 10 spans z = 8 to 12.
  area("area", vec3(0, 0, 10));
  Volume& r = runner("cart", vec3(0, 0, 0));
  // No overlap yet, so three steps must record nothing.
  step(3);
  EXPECT_TRUE(take().empty());
  r.transform().setPosition(vec3(0, 0, 8.5f));  // sphere reaches z = 9.5 > 8: overlapping
  step();
  // Both volumes are told, and the one created first is told first.
  EXPECT_EQ(take(), (Strings{"enter area<-cart", "enter cart<-area"}));
  // At the last position, 11.5, the sphere spans 10.5 to 12.5 and still overlaps the area.
  for (float z : {9.0f, 10.0f, 11.0f, 11.5f}) {  // moving inside: nothing more
    r.transform().setPosition(vec3(0, 0, z));
    step();
  }
  step(5);
  EXPECT_TRUE(take().empty());
  r.transform().setPosition(vec3(0, 0, 13.5f));  // fully past z = 12
  step();
  EXPECT_EQ(take(), (Strings{"leave area<-cart", "leave cart<-area"}));
  step(5);
  EXPECT_TRUE(take().empty());
  // The ended pair must also be gone from the stored contacts, not merely be silent.
  EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(PhysicsTest, WhoCanTouchWhom) {
  struct Case {
    const char* what;
    bool aTrigger, aBody, bTrigger, bBody, sameBody;
    bool contact;
  };
  // Together the cases state the rule: a pair makes contact if at least one side is a trigger, at
  // least one has a body, and the two do not share the same body.
  const Case cases[] = {
      {"trigger vs body", true, false, false, true, false, true},
      {"trigger+body vs solid", true, true, false, false, false, true},
      {"two triggers, no body", true, false, true, false, false, false},
      {"two solids with bodies", false, true, false, true, false, false},
      {"solid body vs solid wall", false, true, false, false, false, false},
      {"trigger and solid of one body", true, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own engine, so volumes left at the origin by one case cannot touch those
    // of the next.
    Engine e;
    Physics p(e);
    int enters = 0;
    GameObject& a = e.world().create("a");
    // As a child of a, b has no body of its own and belongs to the one on a. That is why the body
    // line for b is skipped in this case.
    GameObject& b = c.sameBody ? e.world().create("b", &a) : e.world().create("b");
    if (c.aBody) a.addComponent<Body>();
    if (c.bBody && !c.sameBody) b.addComponent<Body>();
    a.addComponent<Volume>().asSphere(1).setTrigger(c.aTrigger).onEnter([&](Volume&, Volume&) { ++enters; });
    b.addComponent<Volume>().asSphere(1).setTrigger(c.bTrigger).onEnter([&](Volume&, Volume&) { ++enters; });
    e.run(2, kStep);
    // A contact counts twice, once for each side's handler.
    EXPECT_EQ(enters, c.contact ? 2 : 0) << c.what;
  }
}

TEST_F(PhysicsTest, StoppingToTakePartDropsPairsSilentlyAndComingBackEntersAfresh) {
  struct Case {
    const char* what;
    std::function<void(Volume& v, bool on)> set;
  };
  // Each entry switches the volume off and on at a different level: the component, its object, or
  // the object's parent.
  const Case cases[] = {
      {"volume enable flag", [](Volume& v, bool on) { v.setEnabled(on); }},
      {"object active", [](Volume& v, bool on) { v.gameObject().setActive(on); }},
      {"parent active", [](Volume& v, bool on) { v.gameObject().parent()->setActive(on); }},
  };
  for (const Case& c : cases) {
    // The zone needs a parent so that the third entry has something to switch.
    GameObject& holder = w().create("holder");
    GameObject& o = w().create("zone", &holder);
    o.transform().setPosition(vec3(50, 0, 0));
    Volume& z = record(o.addComponent<Volume>().asBox(vec3(4)).setTrigger(true));
    Volume& r = runner("cart", vec3(50, 0, 0));
    step();
    EXPECT_EQ(take(), (Strings{"enter zone<-cart", "enter cart<-zone"})) << c.what;
    // The bodies have not moved apart, so switching off forgets the pair without calling any leave
    // handler.
    c.set(z, false);
    step(3);
    EXPECT_TRUE(take().empty()) << c.what << ": no leave";
    c.set(z, true);
    step();
    EXPECT_EQ(take(), (Strings{"enter zone<-cart", "enter cart<-zone"})) << c.what << ": fresh enter";
    // Off and on again between two steps: still a fresh enter and never a leave.
    c.set(z, false);
    // At the next step the overlap looks just as it did before. Comparing overlaps between steps
    // could not detect this, so the switching itself has to drop the pair.
    c.set(z, true);
    step();
    EXPECT_EQ(take(), (Strings{"enter zone<-cart", "enter cart<-zone"})) << c.what << ": off-on";
    // Leaving after that is an ordinary leave.
    r.transform().setPosition(vec3(80, 0, 0));
    step();
    EXPECT_EQ(take(), (Strings{"leave zone<-cart", "leave cart<-zone"})) << c.what;
    // Both objects are removed because the next case builds its zone and cart at the same place,
    // and leftovers would add events.
    w().destroy(holder);
    w().destroy(r.gameObject());
    step();
    EXPECT_TRUE(take().empty());
  }
}

TEST_F(PhysicsTest, DestroyedWhileOverlappingGivesNoLeave) {
  Volume& a = area("area", vec3(0));
  Volume& r = runner("cart", vec3(0));
  step();
  // Discards the enter events so that the check below sees only what follows the destruction.
  take();
  w().destroy(r.gameObject());
  step(3);
  EXPECT_TRUE(take().empty());
  // A component destroyed on its own behaves the same.
  Volume& r2 = runner("cart2", vec3(0));
  step();
  EXPECT_EQ(take().size(), 2u);
  // Destroys only the volume component. Its game object stays in the world, and still no leave may
  // be reported to either side.
  w().destroy(a);
  step(2);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(physics.contactCount(), 0u);
  (void)r2;
}

TEST_F(PhysicsTest, SimultaneousContactsAreAllDeliveredInCreationOrder) {
  // Created right-to-left so that creation order differs from position order.
  area("second", vec3(3, 0, 10));
  area("first", vec3(-3, 0, 10));
  Volume& r = runner("cart", vec3(0, 0, 0));
  // Scaling the object scales its unit sphere. At z = 0 it reaches only z = 3, short of the boxes
  // that begin at z = 8.
  r.transform().setLocalScale(vec3(3));  // radius 3 reaches both boxes at once
  step();
  r.transform().setPosition(vec3(0, 0, 10));
  step();
  // Both sides of one contact are told before the next contact begins. Order follows creation:
  // "second" precedes "first" although it lies further to the right.
  EXPECT_EQ(take(), (Strings{"enter second<-cart", "enter cart<-second", "enter first<-cart", "enter cart<-first"}));
  // Teleporting from one set of areas to another in one step: leaves first, then enters
  // (the cart was created before "far", so it is told first).
  area("far", vec3(100, 0, 0));
  step();
  r.transform().setPosition(vec3(100, 0, 0));
  step();
  EXPECT_EQ(take(), (Strings{"leave second<-cart", "leave cart<-second", "leave first<-cart", "leave cart<-first",
                             "enter cart<-far", "enter far<-cart"}));
  // Out and straight back between two steps: the overlap never changed.
  r.transform().setPosition(vec3(-100, 0, 0));
  r.transform().setPosition(vec3(100, 0, 0));
  // Only the position at the time of the step is tested, so the detour through x = -100 goes
  // unseen.
  step();
  EXPECT_TRUE(take().empty());
}

namespace {
// Common base for the lookups below. Searching for Interactor has to find the derived components,
// and kind shows which one was found.
struct Interactor : Component {
  std::string kind;
  explicit Interactor(std::string k) : kind(std::move(k)) {}
};
struct Runner : Interactor {
  Runner() : Interactor("runner") {}
};
struct Magnet : Interactor {
  Magnet() : Interactor("magnet") {}
};
}  // namespace

TEST_F(PhysicsTest, OtherSideResolvesByObjectThenNearestAncestor) {
  // Cart, magnet and collider form a chain of parents. Only the cart has a body, so all three
  // volumes belong to it and make no contact with each other.
  GameObject& cart = w().create("cart");
  cart.addComponent<Runner>();
  cart.addComponent<Body>();
  cart.addComponent<Volume>().asSphere(1).setTrigger(true);
  GameObject& magnetObj = w().create("magnet", &cart);
  magnetObj.addComponent<Magnet>();
  magnetObj.addComponent<Volume>().asSphere(5).setTrigger(true);
  GameObject& collider = w().create("collider", &magnetObj);  // carries no Interactor itself
  collider.addComponent<Volume>().asSphere(0.5f).setTrigger(true);

  GameObject& coin = w().create("coin");
  coin.transform().setPosition(vec3(3, 0, 0));  // only the magnet's sphere reaches it
  std::vector<std::string> seen;
  coin.addComponent<Volume>().asSphere(0.5f).onEnter([&](Volume&, Volume& other) {
    // The first lookup checks only the object that carries the volume. The second starts at that
    // object and then climbs through its parents, so it can succeed where the first finds nothing.
    Interactor* onObject = findOnObject<Interactor>(other);
    Interactor* up = findInParents<Interactor>(other);
    seen.push_back(other.gameObject().name() + ":" + (onObject ? onObject->kind : "none") + ":" +
                   (up ? up->kind : "none"));
  });
  step();
  // The coin spans x = 2.5 to 3.5, outside the radii 1 and 0.5 but inside the magnet's 5.
  EXPECT_EQ(seen, (Strings{"magnet:magnet:magnet"}));
  seen.clear();
  coin.transform().setPosition(vec3(0, 0, 0));  // now all three cart volumes touch it
  step();
  // The magnet is absent because its contact never ended, so it does not enter again. For the
  // collider the search stops at the magnet, its nearest ancestor with an Interactor, and does not
  // go on to the cart's runner.
  EXPECT_EQ(seen, (Strings{"cart:runner:runner", "collider:none:magnet"}));

  // Component order on one object.
  GameObject& both = w().create("both");
  both.addComponent<Magnet>();
  both.addComponent<Runner>();
  Volume& v = both.addComponent<Volume>();
  std::vector<Interactor*> all;
  findAllOnObject<Interactor>(v, all);
  // ASSERT stops the test here if the count is wrong, since the next lines index into the vector.
  ASSERT_EQ(all.size(), 2u);
  // Results come in the order in which the components were added, and the single lookup returns
  // the first of them.
  EXPECT_EQ(all[0]->kind, "magnet");
  EXPECT_EQ(all[1]->kind, "runner");
  EXPECT_EQ(findOnObject<Interactor>(v)->kind, "magnet");
}

TEST_F(PhysicsTest, HandlersMayDisableOrDestroyDuringDispatch) {
  // The first area's handler destroys the cart: the second area hears nothing.
  Volume& a1 = area("a1", vec3(-1, 0, 0));
  area("a2", vec3(1, 0, 0));
  Volume& r = runner("cart", vec3(0, 0, 30));
  // Added after the recording handler, so the enter is written down before the cart is destroyed.
  a1.onEnter([this](Volume&, Volume& other) { w().destroy(other.gameObject()); });
  step();
  // At the origin the sphere overlaps both boxes: a1 spans x = -3 to 1 and a2 spans -1 to 3. Both
  // contacts therefore begin in the same step.
  r.transform().setPosition(vec3(0));
  step();
  // The cart's own side of this contact and the whole contact with a2 must be dropped, since one
  // of the participants no longer exists.
  EXPECT_EQ(take(), (Strings{"enter a1<-cart"}));
  step(3);
  EXPECT_TRUE(take().empty());

  // A handler that disables its own volume stops the rest of that contact's deliveries,
  // and one that adds handlers sees them used from the next contact.
  Volume& gate = area("gate", vec3(0, 0, 60));
  int added = 0;
  // Limits the handler to a single run. Without it the second enter would disable the gate again
  // and cut off the delivery to cart2.
  bool first = true;
  gate.onEnter([&](Volume& self, Volume&) {
    if (!first) return;
    first = false;
    // This adds to the handler list while that list is being called. The dispatch under way must
    // neither break nor run the new entry.
    self.onEnter([&](Volume&, Volume&) { ++added; });
    self.setEnabled(false);
  });
  Volume& r2 = runner("cart2", vec3(0, 0, 60));
  step();
  EXPECT_EQ(take(), (Strings{"enter gate<-cart2"}));
  // The new handler must not run for the contact during which it was added.
  EXPECT_EQ(added, 0);
  // Disabling dropped the pair, so enabling the gate gives a fresh enter, this time delivered to
  // both sides and to the added handler.
  gate.setEnabled(true);
  step();
  EXPECT_EQ(take(), (Strings{"enter gate<-cart2", "enter cart2<-gate"}));
  EXPECT_EQ(added, 1);
  (void)r2;
}

TEST_F(PhysicsTest, NoFixedStepsNoContactsAtTimeScaleZero) {
  area("area", vec3(0));
  Volume& r = runner("cart", vec3(0, 0, 20));
  step();
  // The time scale is static state shared beyond this fixture, which is why it is set back to 1
  // below.
  Time::setTimeScale(0.0f);
  r.transform().setPosition(vec3(0));
  step(10);
  // The cart now lies inside the area, but with scaled time standing still no fixed step runs to
  // notice it.
  EXPECT_TRUE(take().empty());
  Time::setTimeScale(1.0f);
  step();
  // The overlap made during the pause is reported at the first fixed step after it, once to each
  // side.
  EXPECT_EQ(take().size(), 2u);
}

TEST_F(PhysicsTest, SimulatedBodyIsStoppedByWallsAndSlidesAlong) {
  GameObject& wall = w().create("wall");
  wall.transform().setPosition(vec3(0, 0, 6));
  wall.addComponent<Volume>().asBox(vec3(100, 4, 2));  // near face at z = 5
  GameObject& ghost = w().create("ghost");             // a trigger does not block
  ghost.transform().setPosition(vec3(0, 0, 2));
  ghost.addComponent<Volume>().asBox(vec3(100, 4, 1)).setTrigger(true);

  GameObject& cart = w().create("cart");
  // Passing false makes the body simulated: physics moves it by its velocity and solid volumes
  // stop it.
  Body& body = cart.addComponent<Body>(false);
  cart.addComponent<Volume>().asBox(vec3(1));
  body.velocity = vec3(2, 0, 10);
  step(50);  // 1 s: unblocked it would reach z = 10
  // The wall's face is at z = 5 and the cart's half size is 0.5, so its centre stops at 4.5. The
  // ghost spans z = 1.5 to 2.5, right across the way, and must not hold it back.
  EXPECT_NEAR(cart.transform().position().z, 4.5f, 1e-3f);
  EXPECT_NEAR(cart.transform().position().x, 2.0f, 1e-3f) << "slides along the wall";
  // The wall removes only the part of the velocity that points into it. The sideways part is kept,
  // which gives 2 units of x in 1 s.
  EXPECT_NEAR(body.velocity.z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(body.velocity.x, 2.0f);

  // A sphere body against the same wall; a kinematic one ignores its velocity.
  GameObject& ball = w().create("ball");
  ball.transform().setPosition(vec3(30, 0, 0));
  Body& ballBody = ball.addComponent<Body>(false);
  ball.addComponent<Volume>().asSphere(0.5f);
  ballBody.velocity = vec3(0, 0, 20);
  GameObject& still = w().create("still");
  still.transform().setPosition(vec3(-30, 0, 0));
  still.addComponent<Body>(true).velocity = vec3(0, 0, 20);
  // Half a second at speed 20 would carry the ball to z = 10. It stops with its surface at the
  // wall, 5 - 0.5 = 4.5.
  step(25);
  EXPECT_NEAR(ball.transform().position().z, 4.5f, 1e-3f);
  EXPECT_EQ(still.transform().position(), vec3(-30, 0, 0));
}

TEST_F(PhysicsTest, SphereCastReturnsTheSurfacePointOfTheFirstVolume) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;
    float distance;
    vec3 point;
  };
  // The distance is how far the sphere's centre travels and the point lies on the volume's
  // surface: a face at z = 40 and radius 1 give 39. In the grazed case the box edge is at x = 0.5,
  // so contact comes when the centre is √(1 - 0.25), about 0.866, short of z = 40.
  const Case cases[] = {
      {"box face at z=40", [](GameObject& o) { o.transform().setPosition(vec3(0, 0, 41)); o.addComponent<Volume>().asBox(vec3(4, 4, 2)); },
       39.0f, {0, 0, 40}},
      {"scaled box", [](GameObject& o) {
         o.transform().setPosition(vec3(0, 0, 41));
         // The unit box becomes 2 deep, so its near face is at 41 - 1 = 40, as in the unscaled
         // case.
         o.transform().setLocalScale(vec3(10, 10, 2));
         o.addComponent<Volume>().asBox(vec3(1));
       }, 39.0f, {0, 0, 40}},
      {"trigger sphere", [](GameObject& o) { o.transform().setPosition(vec3(0, 0, 42)); o.addComponent<Volume>().asSphere(2).setTrigger(true); },
       39.0f, {0, 0, 40}},
      {"capsule across", [](GameObject& o) {
         o.transform().setPosition(vec3(0, 0, 42));
         // Rolled by 90 degrees, the capsule lies along X, across the cast. Its radius of 2 puts
         // the nearest surface at 42 - 2 = 40.
         o.transform().setLocalEulerAngles(vec3(0, 0, 90));
         o.addComponent<Volume>().asCapsule(2, 10);
       }, 39.0f, {0, 0, 40}},
      {"box edge grazed", [](GameObject& o) { o.transform().setPosition(vec3(1.5f, 0, 45)); o.addComponent<Volume>().asBox(vec3(2, 10, 10)); },
       40.0f - std::sqrt(0.75f), {0.5f, 0, 40}},
      {"box turned 45 degrees, corner first", [](GameObject& o) {
         // Half the diagonal of a square of side 2 is √2, so turning the box by 45 degrees brings
         // its vertical edge to z = 40.
         o.transform().setPosition(vec3(0, 0, 40 + std::sqrt(2.0f)));
         o.transform().setLocalEulerAngles(vec3(0, 45, 0));
         o.addComponent<Volume>().asBox(vec3(2, 2, 2));
       }, 39.0f, {0, 0, 40}},
  };
  for (const Case& c : cases) {
    Engine e;
    Physics p(e);
    GameObject& o = e.world().create("target");
    c.build(o);
    auto hit = p.sphereCast(vec3(0), 1.0f, vec3(0, 0, 1), 80.0f);
    // ASSERT, because the lines below dereference the hit.
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->volume->gameObject().name(), "target") << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit->point.x, c.point.x, 1e-3f) << c.what;
    EXPECT_NEAR(hit->point.y, c.point.y, 1e-3f) << c.what;
    EXPECT_NEAR(hit->point.z, c.point.z, 1e-3f) << c.what;
    // A reach one hundredth short of the contact finds nothing, so the limit applies to the
    // centre's travel and not to the surface point.
    EXPECT_FALSE(p.sphereCast(vec3(0), 1.0f, vec3(0, 0, 1), c.distance - 0.01f)) << c.what << ": out of reach";
    EXPECT_FALSE(p.sphereCast(vec3(0), 1.0f, vec3(0, 0, -1), 80.0f)) << c.what << ": behind";
  }
}

TEST_F(PhysicsTest, SphereCastSkipsStartOverlapsDisabledAndMaskedVolumes) {
  // Layer names are kept in a static registry, so the test resets it at its end.
  Layers::define(8, "Monster");
  auto put = [this](const char* name, float z, float r) -> Volume& {
    GameObject& o = w().create(name);
    o.transform().setPosition(vec3(0, 0, z));
    return o.addComponent<Volume>().asSphere(r);
  };
  put("shooter", 0.0f, 1.5f);                         // around the start: ignored
  put("off", 10.0f, 1.0f).setEnabled(false);          // disabled: ignored
  put("other layer", 20.0f, 1.0f);                    // Default layer: masked out
  put("monster", 40.0f, 1.0f).setLayer("Monster");
  put("monster behind", 50.0f, 1.0f).setLayer("Monster");
  // The direction has length 2 on purpose. The distance still has to come back in world units: 40
  // - 1 - 1 = 38.
  auto hit = physics.sphereCast(vec3(0), 1.0f, vec3(0, 0, 2), 80.0f, Layers::mask({"Monster"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->volume->gameObject().name(), "monster");
  EXPECT_NEAR(hit->distance, 38.0f, 1e-4f);
  EXPECT_NEAR(hit->point.z, 39.0f, 1e-4f);
  // Without a mask the nearest volume that counts is the one at z = 20. The sphere around the
  // start and the disabled one are still passed over.
  auto any = physics.sphereCast(vec3(0), 1.0f, vec3(0, 0, 1), 80.0f);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->volume->gameObject().name(), "other layer");
  Layers::reset();
}

TEST_F(PhysicsTest, RaycastAgainstVolumes) {
  GameObject& box = w().create("box");
  box.transform().setPosition(vec3(0, 0, 41));
  box.addComponent<Volume>().asBox(vec3(2));
  GameObject& around = w().create("around");  // contains the origin: skipped
  around.addComponent<Volume>().asSphere(3);
  // The ray runs off centre but within the box's half size of 1, and meets the near face at 41 - 1
  // = 40.
  auto hit = physics.raycast(Ray{vec3(0.5f, 0.5f, 0), vec3(0, 0, 1)}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->volume->gameObject().name(), "box");
  EXPECT_NEAR(hit->distance, 40.0f, 1e-4f);
  // The normal points back towards the ray's origin.
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  // At x = 1.5 the ray still starts inside the "around" sphere, so that volume must be skipped
  // here too and nothing is left to hit.
  EXPECT_FALSE(physics.raycast(Ray{vec3(1.5f, 0, 0), vec3(0, 0, 1)}, 100.0f)) << "passes beside";
  EXPECT_FALSE(physics.raycast(Ray{vec3(0, 0, 0), vec3(0, 0, 1)}, 39.0f)) << "too short";
}

TEST(RayPlane, MeetsOnlyInFrontOfTheOrigin) {
  struct Case {
    vec3 origin, dir;
    bool hit;
    float t;
  };
  // The normal has length 3 on purpose. The expected t values are plain distances, so its length
  // must not scale them.
  const Plane ground = Plane::fromPointNormal(vec3(0, 2, 0), vec3(0, 3, 0));  // y = 2
  // In the last case the ray drops 0.8 per unit from y = 6 to y = 2, which gives t = 4 / 0.8 = 5.
  const Case cases[] = {
      {{0, 10, 0}, {0, -1, 0}, true, 8.0f},          // camera above looking down
      {{0, 10, 0}, {0, 1, 0}, false, 0.0f},          // looking away: the plane is behind
      {{0, -4, 0}, {0, 1, 0}, true, 6.0f},           // from below
      {{0, 10, 0}, {1, 0, 0}, false, 0.0f},          // parallel
      {{0, 2, 0}, {0, -1, 0}, false, 0.0f},          // on the plane: t = 0 is not in front
      {{3, 6, 1}, {0, -0.8f, 0.6f}, true, 5.0f},
  };
  for (const Case& c : cases) {
    // A recognisable start value shows whether a miss writes to the output parameter.
    float t = -123.0f;
    EXPECT_EQ(ground.raycast(Ray{c.origin, c.dir}, t), c.hit);
    if (c.hit) {
      EXPECT_NEAR(t, c.t, 1e-5f);
      EXPECT_NEAR((Ray{c.origin, c.dir}.point(t).y), 2.0f, 1e-5f);
    } else {
      EXPECT_EQ(t, -123.0f) << "kept as it was";
    }
  }
}

TEST(LayersRegistry, NamesIndicesAndMasks) {
  // Drops names that other tests may have defined in the shared registry.
  Layers::reset();
  Layers::define(3, "Pickup");
  Layers::define(9, "UI3D");
  EXPECT_EQ(Layers::index("Pickup"), 3);
  EXPECT_EQ(Layers::name(9), "UI3D");
  EXPECT_EQ(Layers::name(40), "");
  // Each layer sets the bit of its index: 8 for index 3 and 512 for index 9.
  EXPECT_EQ(Layers::mask({"Pickup", "UI3D"}), (1u << 3) | (1u << 9));
  LogCapture log;
  // index() answers 0 for an unknown name and logs a warning, so 0 alone does not show that the
  // name exists. find() returns -1 instead.
  EXPECT_EQ(Layers::index("Nope"), 0);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "Nope"));
  // An unknown name adds no bit to the mask. Falling back to index 0 here would select layer 0 as
  // well.
  EXPECT_EQ(Layers::mask({"Pickup", "Missing"}), 1u << 3);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "Missing"));
  // Masks have 32 bits, so the highest usable index is 31 and a definition at 32 is refused.
  Layers::define(32, "TooFar");
  EXPECT_EQ(Layers::find("TooFar"), -1);
  Layers::reset();
}

TEST_F(PhysicsTest, SteppingAllocatesNothingOnceWarm) {
  int enters = 0, leaves = 0;
  std::vector<GameObject*> movers;
  for (int i = 0; i < 200; ++i) {
    // A grid of 20 by 10 places, 6 apart. With boxes of size 3, each mover reaches only the area
    // of its own place.
    vec3 at(float(i % 20) * 6, 0, float(i / 20) * 6);
    GameObject& a = w().create("area");
    a.transform().setPosition(at);
    Volume& v = a.addComponent<Volume>().asBox(vec3(3)).setTrigger(true);
    v.onEnter([&](Volume&, Volume&) { ++enters; });
    v.onLeave([&](Volume&, Volume&) { ++leaves; });
    GameObject& m = w().create("mover");
    m.addComponent<Body>();
    m.addComponent<Volume>().asSphere(1);
    movers.push_back(&m);
  }
  // The offset along z cycles through -3, -1.5 and 0. At -3 the sphere ends at -2, short of the
  // box face at -1.5. The other two offsets overlap, so each cycle of three frames has one enter
  // and one leave per mover.
  auto move = [&](int frame) {
    for (std::size_t i = 0; i < movers.size(); ++i)
      movers[i]->transform().setPosition(vec3(float(i % 20) * 6, 0, float(i / 20) * 6 - 3 + float(frame % 3) * 1.5f));
  };
  // Two full cycles let containers grow to the size they need before counting starts.
  for (int f = 0; f < 6; ++f) {
    move(f);
    step();
  }
  enters = leaves = 0;
  auto before = alloc_counter::count();
  for (int f = 6; f < 12; ++f) {
    move(f);
    step();
  }
  // The cycles counted here repeat the warm-up exactly, so any allocation would be one that recurs
  // while stepping.
  EXPECT_EQ(alloc_counter::count() - before, 0u);
  // Guards against an empty result: zero allocations would prove little if no contact had begun or
  // ended in the measured frames.
  EXPECT_GT(enters, 0);
  EXPECT_GT(leaves, 0);
}

TEST(BroadPhaseGrid, FindsExactlyTheOverlappingPairsOnce) {
  // Random boxes of mixed sizes (a few far larger than a cell), on both sides of
  // the origin, compared with testing every pair.
  std::uint32_t seed = 12345;
  // Unsigned arithmetic wraps by definition, so a fixed seed repeats the same sequence. The upper
  // 24 bits are scaled to a fraction below 1. The order in which calls within one argument list
  // run is up to the compiler, but the reference uses the same boxes, so that does not matter.
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
  };
  // One object serves all rounds, so anything left over from an earlier search would show up as a
  // wrong pair.
  BroadPhase grid;
  for (int round = 0; round < 5; ++round) {
    std::vector<Aabb> boxes;
    std::vector<unsigned> kinds;
    for (int i = 0; i < 300; ++i) {
      vec3 c(rnd(-60, 60), rnd(-5, 5), rnd(-60, 60));
      // Six of the 300 boxes are large and so cover many cells, which is where a pair could be
      // found more than once.
      float size = i % 50 == 0 ? rnd(20, 60) : rnd(0.2f, 4.0f);
      vec3 h = vec3(rnd(0.3f, 1.0f), rnd(0.3f, 1.0f), rnd(0.3f, 1.0f)) * size * 0.5f;
      boxes.push_back({c - h, c + h});
      kinds.push_back(1u << (i % 3));  // 1, 2 or 4
    }
    // The two kinds together must contain both bits. A 1 with a 2 qualifies; a 1 with a 1 or a 4
    // does not.
    const unsigned required = 1 | 2;
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < 300; ++i)
      for (int j = i + 1; j < 300; ++j)
        if (boxes[i].overlaps(boxes[j]) && ((kinds[i] | kinds[j]) & required) == required) expected.insert({i, j});
    std::vector<std::pair<int, int>> found;
    // The order within a pair is left open, so the smaller index is put first before comparing.
    for (auto [a, b] : grid.find(boxes, kinds, required)) found.push_back({std::min(a, b), std::max(a, b)});
    std::sort(found.begin(), found.end());
    // Checked on the sorted vector, because the set built next would hide duplicates.
    EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "a pair reported twice";
    const std::set<std::pair<int, int>> got(found.begin(), found.end());
    EXPECT_EQ(got, expected) << "round " << round;
    EXPECT_FALSE(expected.empty());
  }
}

// A volume's body is cached; moving the volume under another body (as a picked-up item
// goes onto the cart) or removing the body must be seen at the next step.
TEST_F(PhysicsTest, VolumeFindsItsBodyAgainAfterReparentingOrRemoval) {
  GameObject& cart = w().create("cart");
  Body& cartBody = cart.addComponent<Body>();
  GameObject& item = w().create("item");
  Volume& v = item.addComponent<Volume>().asSphere(0.5f).setTrigger(true);
  // With no body on the object or above it, the result is null. Asking here also gives the cache
  // an answer that the move below makes out of date.
  EXPECT_EQ(v.attachedBody(), nullptr);
  item.setParent(&cart, true);
  EXPECT_EQ(v.attachedBody(), &cartBody);
  GameObject& rider = w().create("rider");
  Body& own = rider.addComponent<Body>();
  item.setParent(&rider, true);
  EXPECT_EQ(v.attachedBody(), &own);
  // Destroys only the component, so the rider stays as parent. The cached pointer must not outlive
  // the body it refers to.
  w().destroy(own);
  EXPECT_EQ(v.attachedBody(), nullptr);
  Body& added = item.addComponent<Body>();
  // A body on the volume's own object counts as well as one on a parent.
  EXPECT_EQ(v.attachedBody(), &added);
}

// With only a few boxes of a required kind (bodies among many triggers) the search
// takes its direct path; around the threshold either path must give the same pairs.
TEST(BroadPhaseGrid, FewCarriersOfARequiredKindGiveTheSamePairs) {
  std::uint32_t seed = 777;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
  };
  BroadPhase grid;
  // The counts run from none, through values on both sides of the switch, to clearly many. The
  // same search object is used for all of them.
  for (int carriers : {0, 1, 2, 11, 12, 13, 40}) {
    std::vector<Aabb> boxes;
    std::vector<unsigned> kinds;
    for (int i = 0; i < 200; ++i) {
      vec3 c(rnd(-20, 20), rnd(-2, 2), rnd(-20, 20));
      vec3 h = vec3(rnd(0.3f, 3.0f), rnd(0.3f, 1.0f), rnd(0.3f, 3.0f));
      boxes.push_back({c - h, c + h});
      // Carriers hold the body bit (2), some of them the trigger bit too.
      if (i < carriers) kinds.push_back(i % 2 ? 2u : 3u);
      else kinds.push_back(i % 4 == 0 ? 0u : 1u);
    }
    // A carrier of kind 3 has both bits and so pairs with any box it overlaps, even one of kind 0.
    // A carrier of kind 2 needs a partner with the trigger bit.
    const unsigned required = 1 | 2;
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < 200; ++i)
      for (int j = i + 1; j < 200; ++j)
        if (boxes[i].overlaps(boxes[j]) && ((kinds[i] | kinds[j]) & required) == required) expected.insert({i, j});
    std::vector<std::pair<int, int>> found;
    for (auto [a, b] : grid.find(boxes, kinds, required)) found.push_back({std::min(a, b), std::max(a, b)});
    std::sort(found.begin(), found.end());
    EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << carriers << ": a pair twice";
    const std::set<std::pair<int, int>> got(found.begin(), found.end());
    EXPECT_EQ(got, expected) << carriers << " carriers";
    // Without carriers no box has the body bit, so the expected set is empty and the search must
    // return nothing. For the other counts an empty set would make the comparison meaningless.
    if (carriers > 0) {
      EXPECT_FALSE(expected.empty()) << carriers;
    }
  }
}
