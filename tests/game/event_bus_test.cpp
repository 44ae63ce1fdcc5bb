// The event bus: registration, the live index walk, deferred erase of emptied
// entries, warnings, trace lines, allocation-free raising; and the per-object
// dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"
#include "game/core/game_events.h"
#include "game/core/observer.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;
using engine::LogCapture;

namespace {

// The tests compare the whole captured text for equality, so any change to the bus's wording must
// be made here too.
constexpr const char* kNoListenerIngame =
    "Attempting to send event of type \"IngameEvent\", but no listener for this type has been found. Make sure "
    "this.Subscribe<IngameEvent>(EventRouter) has been called, or that all listeners to this event haven't been "
    "unsubscribed.";

// A plain listener that records what it got and can run an action inside OnEvent.
struct Probe : EventListener<IngameEvent> {
  std::string name;
  // May be null, in which case the probe records only into got. Probes that share one vector show
  // the call order between listeners.
  std::vector<std::string>* log = nullptr;
  std::vector<IngameEventType> got;
  // Runs after the event has been stored in got, so an action that tests for a size of 1 acts on
  // the first event alone.
  std::function<void(Probe&)> onEvent;

  explicit Probe(std::string n, std::vector<std::string>* l = nullptr) : name(std::move(n)), log(l) {}
  void OnEvent(IngameEvent e) override {
    got.push_back(e.gameEventType);
    if (log) log->push_back(name);
    if (onEvent) onEvent(*this);
  }
  std::string ListenerDisplayText() const override { return name; }
};

// A listener component of two record types, registered while active.
struct HudLike : engine::Component, EventListener<IngameEvent>, EventListener<HUDEvent> {
  std::vector<IngameEventType> ingame;
  std::vector<HUDEvent> hud;
  // The object is one listener per record type, and the explicit template argument picks which
  // registration is made. onDisable has to mirror both calls, or an inactive component would stay
  // in a list.
  void onEnable() override {
    EventRegister::EventStartListening<IngameEvent>(this);
    EventRegister::EventStartListening<HUDEvent>(this);
  }
  void onDisable() override {
    EventRegister::EventStopListening<IngameEvent>(this);
    EventRegister::EventStopListening<HUDEvent>(this);
  }
  void OnEvent(IngameEvent e) override { ingame.push_back(e.gameEventType); }
  void OnEvent(HUDEvent e) override { hud.push_back(e); }
};

// The bus state is static and so outlives each test. Probes are locals that die at the end of the
// test body while their addresses may still be listed, so the lists are emptied afterwards as well
// as before.
class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override { AdvancedObserver::ClearAllForTests(); }
  void TearDown() override { AdvancedObserver::ClearAllForTests(); }
};

}  // namespace

// Adding a listener again is ignored and does not move it: after adding a, b and a the count is 2
// and the order is still a, b.
TEST_F(EventBusTest, ListenersAreCalledInRegistrationOrderAndOncePerEventEvenIfAddedTwice) {
  std::vector<std::string> order;
  Probe a("a", &order), b("b", &order);
  AdvancedObserver::AddListener<IngameEvent>(&a);
  AdvancedObserver::AddListener<IngameEvent>(&b);
  AdvancedObserver::AddListener<IngameEvent>(&a);  // identity: no second entry
  EXPECT_EQ(AdvancedObserver::ListenerCount<IngameEvent>(), 2u);

  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a.got, std::vector<IngameEventType>{IngameEventType::StartGame});
}

// OnEvent takes its record by value. The first listener overwrites its copy with 999, and the
// second must still see 9.
TEST_F(EventBusTest, ListenerReceivesACopyItCannotChangeForTheNextListener) {
  struct Mutator : EventListener<HUDEvent> {
    std::vector<int> seen;
    void OnEvent(HUDEvent e) override {
      seen.push_back(e.moneyCount);
      e.moneyCount = 999;
    }
  } first, second;
  AdvancedObserver::AddListener<HUDEvent>(&first);
  AdvancedObserver::AddListener<HUDEvent>(&second);
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::ClaimUpdateMoneyUI, engine::vec3(1, 2, 0), 9));
  EXPECT_EQ(first.seen, std::vector<int>{9});
  EXPECT_EQ(second.seen, std::vector<int>{9});
  AdvancedObserver::RemoveListener<HUDEvent>(&first);
  AdvancedObserver::RemoveListener<HUDEvent>(&second);
}

TEST_F(EventBusTest, RemovingTheOnlyListenerRemovesTheEntryAndRaisingThenWarnsAndCallsNobody) {
  Probe a("a");
  AdvancedObserver::AddListener<IngameEvent>(&a);
  AdvancedObserver::RemoveListener<IngameEvent>(&a);
  // No dispatch is running, so the emptied entry goes at once. The tests further down cover
  // removal in the middle of a dispatch.
  EXPECT_FALSE(AdvancedObserver::HasEntry<IngameEvent>());

  // The capture starts after the removal, so the list compared below holds just what this raise
  // logged.
  LogCapture log;
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));
  EXPECT_TRUE(a.got.empty());
  EXPECT_EQ(log.warnings(), std::vector<std::string>{kNoListenerIngame});
}

TEST_F(EventBusTest, RemoveWarningsNameTheListenerAndTheType) {
  // The stranger is never added. Removing it first while the type has no entry, and then while the
  // entry holds another listener, reaches the two different warnings.
  Probe present("present"), stranger("stranger");
  {
    LogCapture log;
    AdvancedObserver::RemoveListener<IngameEvent>(&stranger);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{
                                  "Removing listener \"stranger\", but the event type \"IngameEvent\" isn't registered."});
  }
  AdvancedObserver::AddListener<IngameEvent>(&present);
  {
    LogCapture log;
    AdvancedObserver::RemoveListener<IngameEvent>(&stranger);
    // Here the entry exists but lacks this receiver, and the message carries the event type
    // without the listener's name.
    EXPECT_EQ(log.warnings(),
              std::vector<std::string>{
                  "Removing listener, but the supplied receiver isn't subscribed to event type \"IngameEvent\"."});
  }
  // Nothing changed for the listener that is there.
  EXPECT_EQ(AdvancedObserver::ListenerCount<IngameEvent>(), 1u);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  EXPECT_EQ(present.got.size(), 1u);
}

TEST_F(EventBusTest, ComponentListensExactlyWhileActiveAndPerTypeIndependently) {
  engine::Engine engine;
  auto& obj = engine.world().create("MainHUD");
  auto& hud = obj.addComponent<HudLike>();
  // No explicit registration is needed: adding the component to an active object has already run
  // onEnable.
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  AdvancedObserver::TriggerEvent(MakeKeyPickupHudEvent());
  EXPECT_EQ(hud.ingame.size(), 1u);
  ASSERT_EQ(hud.hud.size(), 1u);

  // Leaving one type keeps the other.
  EventRegister::EventStopListening<HUDEvent>(&hud);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));
  AdvancedObserver::TriggerEvent(MakeKeyPickupHudEvent());
  EXPECT_EQ(hud.ingame.size(), 2u);
  EXPECT_EQ(hud.hud.size(), 1u);
  // Registers for the HUD type again, so that the deactivation below finds both registrations in
  // place.
  EventRegister::EventStartListening<HUDEvent>(&hud);

  // Deactivating runs onDisable, which removes the component from both lists. It was the sole
  // listener of each type, so both entries disappear.
  obj.setActive(false);
  EXPECT_FALSE(AdvancedObserver::HasEntry<IngameEvent>());
  EXPECT_FALSE(AdvancedObserver::HasEntry<HUDEvent>());
  {
    // With no listener left, raising logs a warning, which is captured here because the test looks
    // only at the unchanged count.
    LogCapture log;
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
    EXPECT_EQ(hud.ingame.size(), 2u);
  }
  obj.setActive(true);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  EXPECT_EQ(hud.ingame.back(), IngameEventType::RestartGame);
}

TEST_F(EventBusTest, WarningDisplayTextOfAComponentNamesItsObject) {
  engine::Engine engine;
  auto& obj = engine.world().create("MainHUD");
  auto& hud = obj.addComponent<HudLike>();
  // Deactivation has already unregistered the component, so the explicit removal below finds no
  // entry and logs the warning whose display text is under test.
  obj.setActive(false);
  LogCapture log;
  AdvancedObserver::RemoveListener<IngameEvent>(&hud);
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("\"MainHUD (HudLike)\""), std::string::npos) << log.warnings()[0];
}

// The live index walk: what happens to the rest of the list when listener "b"
// changes it from inside its first OnEvent. The list is a, b, c, d.
TEST_F(EventBusTest, DispatchWalksTheLiveList) {
  // All five probes exist in every case, but x starts unregistered and joins only in the case that
  // adds it.
  struct Probes {
    Probe a, b, c, d, x;
  };
  struct Case {
    const char* what;
    std::function<void(Probes&)> action;
    std::vector<std::string> firstDispatch;
    std::vector<std::string> secondDispatch;
  };
  const auto remove = [](Probe& p) { AdvancedObserver::RemoveListener<IngameEvent>(&p); };
  // The walk keeps an index into the live list. When b at index 1 removes itself, the list becomes
  // a, c, d and the walk goes on at index 2, which is now d, so c is skipped. Removing a shifts
  // the list the same way. An added x lands at index 4, and the walk reaches it because the end is
  // not fixed beforehand.
  const std::vector<Case> cases = {
      {"removing itself skips the next listener", [&](Probes& p) { remove(p.b); }, {"a", "b", "d"}, {"a", "c", "d"}},
      {"removing one in front shifts the list: the next is skipped too", [&](Probes& p) { remove(p.a); },
       {"a", "b", "d"}, {"b", "c", "d"}},
      {"removing a later one means it is not called", [&](Probes& p) { remove(p.d); }, {"a", "b", "c"},
       {"a", "b", "c"}},
      {"one added during the dispatch is called later in it",
       [](Probes& p) { AdvancedObserver::AddListener<IngameEvent>(&p.x); }, {"a", "b", "c", "d", "x"},
       {"a", "b", "c", "d", "x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The probes of the previous case have been destroyed by now, so their addresses must leave
    // the bus before the next dispatch.
    AdvancedObserver::ClearAllForTests();
    std::vector<std::string> order;
    Probes p{Probe("a", &order), Probe("b", &order), Probe("c", &order), Probe("d", &order), Probe("x", &order)};
    p.b.onEvent = [&](Probe& self) {
      // The change is made once, during the first dispatch. The second dispatch then shows the
      // order that the changed list settled into.
      if (self.got.size() == 1) c.action(p);
    };
    for (Probe* l : {&p.a, &p.b, &p.c, &p.d}) AdvancedObserver::AddListener<IngameEvent>(l);

    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
    EXPECT_EQ(order, c.firstDispatch);
    order.clear();
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
    EXPECT_EQ(order, c.secondDispatch);
  }
}

TEST_F(EventBusTest, NestedEventsAreDispatchedBeforeTheOuterDispatchGoesOn) {
  std::vector<std::string> order;
  Probe outer1("outer1", &order), outer2("outer2", &order);
  struct HudProbe : EventListener<HUDEvent> {
    std::vector<std::string>* log;
    void OnEvent(HUDEvent) override { log->push_back("hud"); }
  } hud;
  hud.log = &order;
  outer1.onEvent = [](Probe& self) {
    // Raising inside OnEvent runs to its end before returning, like a plain function call, so
    // "hud" is logged between the two outer listeners.
    if (self.got.size() == 1) AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, {}, -1));
  };
  AdvancedObserver::AddListener<IngameEvent>(&outer1);
  AdvancedObserver::AddListener<IngameEvent>(&outer2);
  AdvancedObserver::AddListener<HUDEvent>(&hud);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartEndgame));
  EXPECT_EQ(order, (std::vector<std::string>{"outer1", "hud", "outer2"}));
  AdvancedObserver::RemoveListener<HUDEvent>(&hud);
}

// The last listener of a type leaving during a dispatch of that type must not free
// the list being walked (the sanitizer build catches a use after free here); the
// entry goes once the outermost dispatch ends.
TEST_F(EventBusTest, EmptiedEntryIsErasedOnlyAfterTheOutermostDispatch) {
  struct HudProbe : EventListener<HUDEvent> {
    std::function<void()> action;
    int calls = 0;
    void OnEvent(HUDEvent) override {
      ++calls;
      if (action) action();
    }
  } hud;
  Probe only("only");
  // Stored from inside the callback and checked after the dispatch, by which time the entry has
  // already gone.
  bool entryDuringDispatch = false;
  // The listener leaves first, then raises its own type again and then another type. Both emptied
  // entries have to survive until the depth is back to zero, since the outer walk is still using
  // the first.
  only.onEvent = [&](Probe& self) {
    AdvancedObserver::RemoveListener<IngameEvent>(&self);
    // Still inside the dispatch: the emptied entry is kept, but reads as no listener.
    entryDuringDispatch = AdvancedObserver::HasEntry<IngameEvent>();
    LogCapture log;
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::LoseGame));  // nested, nobody listens now
    EXPECT_EQ(log.warnings(), std::vector<std::string>{kNoListenerIngame});
    // A dispatch of another type nested inside, whose own last listener leaves too.
    AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, {}, -1));
  };
  // The HUD listener is the last of its type and leaves at dispatch depth two, so the end of that
  // inner dispatch must not yet trigger the cleanup.
  hud.action = [&] { AdvancedObserver::RemoveListener<HUDEvent>(&hud); };
  AdvancedObserver::AddListener<IngameEvent>(&only);
  AdvancedObserver::AddListener<HUDEvent>(&hud);

  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  EXPECT_TRUE(entryDuringDispatch);
  // A count of one shows that the nested LoseGame did not reach the listener that had just left.
  EXPECT_EQ(only.got.size(), 1u);
  EXPECT_EQ(hud.calls, 1);
  // The depth has to return to zero after nested dispatches, because the deferred erase waits for
  // the outermost one to end.
  EXPECT_EQ(AdvancedObserver::DispatchDepth(), 0);
  EXPECT_FALSE(AdvancedObserver::HasEntry<IngameEvent>());
  EXPECT_FALSE(AdvancedObserver::HasEntry<HUDEvent>());
  EXPECT_EQ(AdvancedObserver::EntryCount(), 0u);
}

TEST_F(EventBusTest, EmptiedEntryRefilledDuringTheDispatchIsKept) {
  std::vector<std::string> order;
  Probe first("first", &order), late("late", &order);
  first.onEvent = [&](Probe& self) {
    if (self.got.size() > 1) return;
    AdvancedObserver::RemoveListener<IngameEvent>(&self);
    AdvancedObserver::AddListener<IngameEvent>(&late);
  };
  AdvancedObserver::AddListener<IngameEvent>(&first);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  // "late" took index 0 after "first" left, and the walk had passed index 0.
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  // An entry that was emptied during a dispatch has to be checked again at the end. Erasing it
  // merely because it had once been empty would lose "late".
  EXPECT_TRUE(AdvancedObserver::HasEntry<IngameEvent>());
  order.clear();
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
  EXPECT_EQ(order, std::vector<std::string>{"late"});
}

TEST_F(EventBusTest, RaisingToTenListenersAllocatesNothing) {
  struct Sink : EventListener<AudioMainEvent> {
    int calls = 0;
    void OnEvent(AudioMainEvent) override { ++calls; }
  };
  // The vector gets its full size up front and is not resized, so the element addresses handed to
  // the bus stay valid.
  std::vector<Sink> sinks(10);
  for (auto& s : sinks) AdvancedObserver::AddListener<AudioMainEvent>(&s);
  // The zero allocation count is claimed for raising with tracing switched off, so the test stops
  // here if a trace is open.
  ASSERT_FALSE(engine::Trace::enabled());
  // One raise before the count is taken keeps any first-use allocation out of the measured loop.
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EatCoin, true));  // warm
  const auto before = alloc_counter::count();
  for (int i = 0; i < 100; ++i) AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Hit, false));
  EXPECT_EQ(alloc_counter::count() - before, 0u);
  // One warming raise plus 100 counted ones makes 101 calls, which also proves that the loop
  // really reached the last listener.
  EXPECT_EQ(sinks[9].calls, 101);
  for (auto& s : sinks) AdvancedObserver::RemoveListener<AudioMainEvent>(&s);
}

TEST_F(EventBusTest, EveryRaisedEventIsOneTraceLineWithItsTypeByName) {
  // The process id in the name keeps test processes running at the same time from writing to the
  // same file.
  const auto file = std::filesystem::temp_directory_path() / ("petloom_bus_trace_" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(engine::Trace::open(file));
  Probe p("p");
  AdvancedObserver::AddListener<IngameEvent>(&p);
  {
    LogCapture quiet;  // HUDEvent and the two enumerations have no listener: warnings
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartGame));
    AdvancedObserver::TriggerEvent(MakeFinishClaimHudEvent(40, engine::vec3(1.5f, 0, -2)));
    AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EarthQuake, true));
    AdvancedObserver::TriggerEvent(BattleCameraEvent::HeaveSake);
    AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::Unlock);
  }
  // The trace is closed before the file is read, so that all its lines have been written out.
  engine::Trace::close();

  std::ifstream in(file);
  std::vector<engine::Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
  // The file is removed before the assertions, so a failed ASSERT, which returns at once, does not
  // leave it behind.
  std::filesystem::remove(file);
  // Five raises give five lines although only IngameEvent has a listener here: an event is traced
  // whether or not anyone receives it.
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& l : lines) EXPECT_EQ(l.at("kind"), "event");
  EXPECT_EQ(lines[0].at("record"), "IngameEvent");
  EXPECT_EQ(lines[0].at("type"), "StartGame");
  EXPECT_EQ(lines[1].at("record"), "HUDEvent");
  EXPECT_EQ(lines[1].at("type"), "ClaimUpdateMoney3D");
  // The event was made from 40 items, and the coin count stops at 6.
  EXPECT_EQ(lines[1].at("moneyCount"), 6);
  EXPECT_EQ(lines[1].at("UI3DPos"), engine::Json::parse("[1.5,0.0,-2.0]"));
  EXPECT_EQ(lines[2].at("type"), "EarthQuake");
  EXPECT_EQ(lines[2].at("isPlay"), true);
  // The last two events are bare enumerators rather than records. The enumeration's own name
  // becomes the record, and the enumerator's name the type.
  EXPECT_EQ(lines[3].at("record"), "BattleCameraEvent");
  EXPECT_EQ(lines[3].at("type"), "HeaveSake");
  EXPECT_EQ(lines[4].at("record"), "AudioAutoArenaEvent");
  EXPECT_EQ(lines[4].at("type"), "Unlock");
}

TEST(HudEventRecords, KeyPickupAndFinishClaimCarryTheDocumentedValues) {
  const HUDEvent key = MakeKeyPickupHudEvent();
  EXPECT_EQ(key.hudEventType, HUDEventType::UpdateKey);
  EXPECT_EQ(key.moneyCount, -1);
  EXPECT_EQ(key.UI3DPos, engine::vec3(0.0f));

  struct Case {
    int items;
    int coins;
  };
  // The coin count is the item count held between 0 and 6: 3 stays 3, 6 stays 6, 7 and 40 become
  // 6, and -4 becomes 0.
  for (const Case c : {Case{40, 6}, Case{0, 0}, Case{6, 6}, Case{7, 6}, Case{3, 3}, Case{-4, 0}}) {
    const HUDEvent e = MakeFinishClaimHudEvent(c.items, engine::vec3(3, 4, 5));
    EXPECT_EQ(e.hudEventType, HUDEventType::ClaimUpdateMoney3D);
    EXPECT_EQ(e.moneyCount, c.coins) << "items " << c.items;
    EXPECT_EQ(e.UI3DPos, engine::vec3(3, 4, 5));
  }
}

// ---- the per-object dispatcher ----

namespace {
// The numbers are written out because they appear in the dispatcher's warnings: Close is reported
// as 1 in the emptied-key test.
enum class UiSignal { Open = 0, Close = 1 };
}  // namespace

TEST(ObserverDispatch, CallbacksRunInOrderAndRemovalTakesTheLastRegistration) {
  engine::Engine engine;
  auto& obs = engine.world().create("dispatcher").addComponent<Observer<UiSignal>>();
  std::vector<std::string> calls;
  // std::any_cast needs the exact type that was posted and throws on a mismatch, so the events in
  // this test have to carry a plain int.
  ObserverCallback f([&](const std::any& p) { calls.push_back("f" + std::to_string(std::any_cast<int>(p))); });
  ObserverCallback g([&](const std::any&) { calls.push_back("g"); });
  obs.RegisterListener(UiSignal::Open, f);
  obs.RegisterListener(UiSignal::Open, g);
  // Unlike the bus, the dispatcher accepts the same callback twice and calls it once per
  // registration.
  obs.RegisterListener(UiSignal::Open, f);
  obs.PostEvent(UiSignal::Open, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"f1", "g", "f1"}));

  calls.clear();
  obs.RemoveListener(UiSignal::Open, f);  // the last f goes, the first stays
  obs.PostEvent(UiSignal::Open, 2);
  // The order tells which registration was removed. Had it been the first f, the calls would read
  // g, f2.
  EXPECT_EQ(calls, (std::vector<std::string>{"f2", "g"}));
}

TEST(ObserverDispatch, EmptiedKeyWarnsOnceAndIsRemovedThenReadsAsAbsent) {
  engine::Engine engine;
  auto& obs = engine.world().create("dispatcher").addComponent<Observer<UiSignal>>();
  int calls = 0;
  ObserverCallback f([&](const std::any&) { ++calls; });
  obs.RegisterListener(UiSignal::Close, f);
  obs.RemoveListener(UiSignal::Close, f);
  EXPECT_TRUE(obs.HasKey(UiSignal::Close));  // the key stays, empty

  LogCapture log;
  // The first post finds the key with an empty list, warns and drops the key. The second then
  // finds no key at all, hence the two different messages.
  obs.PostEvent(UiSignal::Close);
  obs.PostEvent(UiSignal::Close);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.warnings(),
            (std::vector<std::string>{"PostEvent 1, but no listener remain, Remove this key",
                                      "No listeners for this event : 1"}));
  EXPECT_FALSE(obs.HasKey(UiSignal::Close));
}

TEST(ObserverDispatch, NullCallbacksAndUnknownKeysWarnAndCarryOn) {
  engine::Engine engine;
  auto& obs = engine.world().create("dispatcher").addComponent<Observer<IngameEventType>>();
  LogCapture log;
  obs.RegisterListener(IngameEventType::StartGame, nullptr);
  // An empty callback is reported, yet the call goes on to look up the key and reports that as
  // unknown too. So the three calls in this test log four warnings.
  obs.RemoveListener(IngameEventType::LoseGame, ObserverCallback{});
  obs.PostEvent(IngameEventType::StartGame);  // key added by the null registration, but empty
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                "AddListener, event StartGame, callback = null !!",
                                "RemoveListener, event LoseGame, callback = null !!",
                                "RemoveListener, not found key : LoseGame",
                                "PostEvent StartGame, but no listener remain, Remove this key",
                            }));
}

TEST(ObserverDispatch, DestructionForgetsEveryCallback) {
  engine::Engine engine;
  auto& obj = engine.world().create("dispatcher");
  auto& obs = obj.addComponent<Observer<UiSignal>>();
  auto counter = std::make_shared<int>(0);
  // The lambda holds its own copy of the shared pointer. The count is 2 while the dispatcher keeps
  // the callback: the local variable and the stored copy.
  obs.RegisterListener(UiSignal::Open, ObserverCallback([counter](const std::any&) { ++*counter; }));
  EXPECT_EQ(counter.use_count(), 2);
  engine.world().destroy(obj);
  // The frame runs before the count is checked, so the test requires the callback to be released
  // by the end of that frame, not at the moment of the destroy call.
  engine.frame(0.016f);
  EXPECT_EQ(counter.use_count(), 1);  // the dispatcher released its callback
}
