/*
 * Runs particle effects inside a real engine, frame by frame, and checks how many particles live,
 * how old they are and what they draw. Effect definitions come from two small builders or from
 * JSON text; a component added to a world object plays one, and emission happens in the engine's
 * frames, so a test has to run a frame before it can count particles. Time scale and random
 * streams are global, so tests that touch them set them explicitly. The last tests cover parsing,
 * where bad input is reported but still yields an effect, and the library that hands out effects
 * by name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/device/rng.h"
#include "engine/fx/effect_def.h"
#include "engine/fx/effect_library.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/particles.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/primitives.h"
#include "engine/time/time.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// Frame counts below turn into seconds through this step: 50 frames are one second, 26 frames are
// 0.52 s.
constexpr float kDt = 0.02f;

// One burst whose particles share the same lifetime, since both ends of the range are equal, so
// they all vanish together. Size and alpha stay flat over the life.
EffectDef burst(int count, float life) {
  EffectDef d;
  d.name = "burst";
  d.count = count;
  d.duration = 0.05f;
  d.lifetime = vec2(life);
  d.speed = vec2(1.0f, 2.0f);
  d.size = LifeCurve{{0.2f, 0.2f, 0.2f, 0.2f}, 2};
  d.alpha = LifeCurve{{1.0f, 1.0f, 1.0f, 1.0f}, 2};
  // Derived from the other fields, so it has to come after them; whoever changes count, rate,
  // duration or lifetime later must compute it again.
  d.capacity = d.computeCapacity();
  return d;
}

// Emits countPerCycle particles at the start of each cycle and rate more per second throughout. It
// starts from a burst, whose capacity no longer fits once loop, rate and duration change, hence
// the second computeCapacity.
EffectDef looping(int countPerCycle, float rate, float cycle, float life) {
  EffectDef d = burst(countPerCycle, life);
  d.name = "loop";
  d.loop = true;
  d.rate = rate;
  d.duration = cycle;
  d.capacity = d.computeCapacity();
  return d;
}

// The order of the members matters: particles is built from engine, so engine must come first, and
// it is then also destroyed last.
struct FxWorld {
  Engine engine;
  Particles particles{engine};
};

}  // namespace

TEST(FxEffect, PlaysOnEnableAndReplaysWhenReactivated) {
  FxWorld w;
  auto& obj = w.engine.world().create("fx");
  auto& fx = obj.addComponent<ParticleEffect>(burst(10, 0.5f));
  w.engine.frame(kDt);
  EXPECT_EQ(fx.aliveCount(), 10);
  EXPECT_TRUE(fx.isPlaying());

  // 30 frames are 0.6 s, more than the 0.5 s life.
  w.engine.run(30, kDt);  // past the lifetime
  EXPECT_EQ(fx.aliveCount(), 0);
  EXPECT_FALSE(fx.isPlaying());

  // A pooled effect taken out again plays from the start.
  obj.setActive(false);
  EXPECT_FALSE(fx.isPlaying());
  obj.setActive(true);
  // Activation starts emission at once, but the particles only appear with the next frame.
  EXPECT_TRUE(fx.isEmitting());
  w.engine.frame(kDt);
  EXPECT_EQ(fx.aliveCount(), 10);

  // Deactivating mid-play drops what is showing; re-activating starts a fresh burst.
  w.engine.frame(kDt);
  obj.setActive(false);
  EXPECT_EQ(fx.aliveCount(), 0);
  obj.setActive(true);
  w.engine.frame(kDt);
  EXPECT_EQ(fx.aliveCount(), 10);
  for (const Particle& p : fx.particles()) EXPECT_EQ(p.age, 0.0f);  // all from the new burst
}

TEST(FxEffect, PlayOnEnableOffWaitsForPlay) {
  FxWorld w;
  auto& obj = w.engine.world().create("fx", nullptr);
  // Inactive while the component is added, so that the flag can be cleared before the effect is
  // first enabled; on an active object it would start playing straight away.
  obj.setActive(false);
  auto& fx = obj.addComponent<ParticleEffect>(burst(6, 1.0f));
  fx.setPlayOnEnable(false);
  obj.setActive(true);
  w.engine.run(3, kDt);
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.aliveCount(), 0);
  fx.play();
  w.engine.frame(kDt);
  EXPECT_EQ(fx.aliveCount(), 6);
}

TEST(FxEffect, StopClearAndRestart) {
  FxWorld w;
  // No burst, just 50 a second, which is one particle per 0.02 s frame: about ten after ten
  // frames. The checks ask for more than 5 to leave room for rounding.
  auto& fx = w.engine.world().create("fx").addComponent<ParticleEffect>(looping(0, 50.0f, 1.0f, 1.0f));
  w.engine.run(10, kDt);
  const int alive = fx.aliveCount();
  ASSERT_GT(alive, 5);

  // clear: particles gone, emission goes on.
  fx.clear();
  EXPECT_EQ(fx.aliveCount(), 0);
  EXPECT_TRUE(fx.isEmitting());
  w.engine.run(10, kDt);
  EXPECT_GT(fx.aliveCount(), 5);

  // stop(): no new particles, the live ones finish their lives.
  fx.stop();
  const int atStop = fx.aliveCount();
  // An effect counts as playing while particles are alive, even though it no longer emits.
  EXPECT_TRUE(fx.isPlaying());
  // The oldest particle is about 0.2 s into its 1 s life, so 5 more frames kill none, and an
  // unchanged count shows that none were added. The 50 frames after that outlast them all.
  w.engine.run(5, kDt);
  EXPECT_EQ(fx.aliveCount(), atStop);
  w.engine.run(50, kDt);
  EXPECT_EQ(fx.aliveCount(), 0);
  EXPECT_FALSE(fx.isPlaying());

  // stop(true) empties at once.
  fx.play();
  w.engine.run(10, kDt);
  ASSERT_GT(fx.aliveCount(), 0);
  fx.stop(true);
  EXPECT_EQ(fx.aliveCount(), 0);
  EXPECT_FALSE(fx.isPlaying());

  // play() while emitting does not restart the cycle; restart() does, and clears.
  auto& b = w.engine.world().create("b").addComponent<ParticleEffect>(burst(8, 2.0f));
  w.engine.frame(kDt);
  // One frame is 0.02 s into the 0.05 s cycle, so the effect is still emitting. A restarted cycle
  // would bring a second burst, 16 particles instead of 8, as none dies within 2 s.
  b.play();
  w.engine.frame(kDt);
  EXPECT_EQ(b.aliveCount(), 8);
  b.restart();
  // restart empties the effect immediately; the new burst comes with the next frame.
  EXPECT_EQ(b.aliveCount(), 0);
  w.engine.frame(kDt);
  EXPECT_EQ(b.aliveCount(), 8);
}

TEST(FxEffect, ParticlesDieAfterTheirLifetime) {
  FxWorld w;
  auto& fx = w.engine.world().create("fx").addComponent<ParticleEffect>(burst(5, 0.5f));
  w.engine.run(20, kDt);  // 0.4 s: still alive
  EXPECT_EQ(fx.aliveCount(), 5);
  w.engine.run(6, kDt);  // 0.52 s
  EXPECT_EQ(fx.aliveCount(), 0);
  EXPECT_FALSE(fx.isPlaying());
}

TEST(FxEffect, ScaledTimeStopsAtTimeScaleZeroUnlessUnscaled) {
  FxWorld w;
  EffectDef scaled = burst(4, 0.3f);
  EffectDef unscaled = burst(4, 0.3f);
  unscaled.unscaledTime = true;
  auto& a = w.engine.world().create("a").addComponent<ParticleEffect>(scaled);
  auto& b = w.engine.world().create("b").addComponent<ParticleEffect>(unscaled);
  // Set before the first frame, so the scaled effect never sees time pass. Its burst still comes
  // out, since it is due at the very start of the cycle.
  Time::setTimeScale(0.0f);
  // 30 frames are 0.6 s of real time, twice the lifetime of the unscaled effect.
  w.engine.run(30, kDt);
  // The scale is global and would freeze the tests that follow if it stayed at zero.
  Time::setTimeScale(1.0f);
  EXPECT_EQ(a.aliveCount(), 4);  // emitted, then frozen at age 0
  EXPECT_EQ(b.aliveCount(), 0);  // lived its 0.3 s of real time
  EXPECT_FALSE(b.isPlaying());
  for (const Particle& p : a.particles()) EXPECT_EQ(p.age, 0.0f);
}

TEST(FxEffect, CapacityIsNeverExceeded) {
  struct Case {
    const char* name;
    EffectDef def;
    int minPeak;  // at least this many alive at once: nothing the effect emits is dropped
    int maxPeak;
  };
  EffectDef tiny = looping(40, 0.0f, 0.1f, 1.0f);
  tiny.capacity = 30;  // smaller than one burst: the extra particles are dropped
  // The expected peak is what one lifetime holds: 20 every 0.25 s over 1 s is four cycles or 80,
  // and 100 when a fifth overlaps; 100 a second over 0.4 s is 40, give or take two for where the
  // frames fall.
  const Case cases[] = {
      {"burst", burst(25, 0.5f), 25, 25},
      // four or five cycles overlap, depending on where the frames fall
      {"overlapping cycles", looping(20, 0.0f, 0.25f, 1.0f), 80, 100},
      {"rate only", looping(0, 100.0f, 0.5f, 0.4f), 38, 42},
      {"pool smaller than a burst", tiny, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FxWorld w;
    auto& fx = w.engine.world().create("fx").addComponent<ParticleEffect>(c.def);
    int peak = 0;
    for (int i = 0; i < 150; ++i) {
      w.engine.frame(kDt);
      // Checked in every frame, because a pool that overflowed for a moment could look right again
      // by the end.
      ASSERT_LE(fx.aliveCount(), fx.capacity());
      peak = std::max(peak, fx.aliveCount());
    }
    EXPECT_EQ(fx.capacity(), c.def.capacity);
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
  }
}

TEST(FxEffect, NoAllocationPerFrameWhilePlaying) {
  FxWorld w;
  auto& a = w.engine.world().create("a").addComponent<ParticleEffect>(looping(10, 60.0f, 0.3f, 0.8f));
  // Lives 5 s, longer than the 110 frames or 2.2 s of this test, so its particles are still there
  // when restart drops them.
  auto& b = w.engine.world().create("b").addComponent<ParticleEffect>(burst(40, 5.0f));
  EffectDef local = looping(5, 20.0f, 0.5f, 0.5f);
  local.localSpace = true;
  w.engine.world().create("c").addComponent<ParticleEffect>(local);
  DrawList list;
  // Room for all draw items is taken up front; otherwise the list growing would be counted against
  // the effects.
  list.reserve(4096, 16, 16);
  // Lets first-time allocations happen before the count is read.
  for (int i = 0; i < 10; ++i) w.engine.frame(kDt);

  const auto before = alloc_counter::count();
  for (int i = 0; i < 100; ++i) {
    w.engine.frame(kDt);
    list.clear();
    w.particles.appendTo(list);
    // Restarting in mid-run must reuse the storage the effect already has.
    if (i == 50) b.restart();
  }
  EXPECT_EQ(alloc_counter::count(), before);
  // Guards against an empty pass: with no live particles or draw items, an unchanged count would
  // prove nothing.
  EXPECT_GT(a.aliveCount(), 0);
  EXPECT_GT(list.items.size(), 0u);
}

TEST(FxEffect, UsesOnlyTheVisualRandomStream) {
  Rng::seedAll(1234);
  // The first number of each stream after seeding is the reference. Drawing them here does no
  // harm, as run seeds again.
  const std::uint32_t firstGameplay = Rng::gameplay().nextU32();
  const std::uint32_t firstVisual = Rng::visual().nextU32();

  auto run = [] {
    Rng::seedAll(1234);
    FxWorld w;
    auto& fx = w.engine.world().create("fx").addComponent<ParticleEffect>(looping(12, 30.0f, 0.2f, 0.6f));
    w.engine.run(40, kDt);
    std::vector<vec3> positions;
    for (const Particle& p : fx.particles()) positions.push_back(p.position);
    return positions;
  };
  const auto first = run();
  // run seeds with the same 1234, so if no effect code drew from the gameplay stream, its next
  // number is again the first one.
  EXPECT_EQ(Rng::gameplay().nextU32(), firstGameplay);  // gameplay sequence untouched
  EXPECT_NE(Rng::visual().nextU32(), firstVisual);     // the particles drew from the visual one
  EXPECT_EQ(run(), first);                              // same seed, same particles
}

TEST(FxEffect, WorldSpaceParticlesStayBehindLocalOnesFollow) {
  FxWorld w;
  EffectDef still = burst(3, 5.0f);
  // Without speed of their own, the particles can only move by following their object.
  still.speed = vec2(0.0f);
  EffectDef local = still;
  local.localSpace = true;
  auto& wo = w.engine.world().create("world");
  auto& lo = w.engine.world().create("local");
  auto& fw = wo.addComponent<ParticleEffect>(still);
  auto& fl = lo.addComponent<ParticleEffect>(local);
  w.engine.frame(kDt);
  // Moved after the first frame, when the burst is already out: world-space particles keep the
  // place where they were emitted, local ones are drawn relative to the object.
  wo.transform().setPosition(vec3(10, 0, 0));
  lo.transform().setPosition(vec3(10, 0, 0));
  w.engine.frame(kDt);

  DrawList list;
  fw.appendTo(list);
  ASSERT_EQ(list.items.size(), 3u);
  // Column 3 of the matrix is the translation, so this is where the particle is drawn.
  for (const DrawItem& it : list.items) EXPECT_NEAR(it.world[3].x, 0.0f, 1e-4f);
  list.clear();
  fl.appendTo(list);
  ASSERT_EQ(list.items.size(), 3u);
  for (const DrawItem& it : list.items) EXPECT_NEAR(it.world[3].x, 10.0f, 1e-4f);
}

TEST(FxEffect, DrawItemsCarryMeshColourSizeAndEmission) {
  FxWorld w;
  EffectDef d = burst(20, 1.0f);
  d.mesh = MeshId{static_cast<std::uint16_t>(Primitive::Sphere)};
  d.colors[0] = Color(1, 0, 0, 1);
  d.colors[1] = Color(0, 0, 1, 1);
  d.colorCount = 2;
  d.emissive = true;
  d.size = LifeCurve{{0.5f, 0.0f, 0.0f, 0.0f}, 2};  // shrinks to nothing over the life
  d.alpha = LifeCurve{{1.0f, 0.0f, 0.0f, 0.0f}, 2};
  auto& obj = w.engine.world().create("fx");
  // The object's scale has to reach the drawn size, which is why it is not left at 1.
  obj.transform().setLocalScale(vec3(2.0f));
  obj.addComponent<ParticleEffect>(d);
  w.engine.run(26, kDt);  // emitted at age 0 in the first frame, so 0.5 s old now

  DrawList list;
  w.particles.appendTo(list);
  ASSERT_EQ(list.items.size(), 20u);
  // Each particle shows one of the two colours, so both must turn up somewhere among the 20.
  bool red = false, blue = false;
  for (const DrawItem& it : list.items) {
    EXPECT_EQ(it.mesh, d.mesh);
    EXPECT_TRUE(it.material.emissive);
    // 0.5 start size x object scale 2 x half the life left
    EXPECT_NEAR(glm::length(glm::vec3(it.world[0])), 2.0f * 0.5f * 0.5f, 1e-3f);
    // Alpha falls from 1 to 0 over the 1 s life, so at 0.5 s it is half.
    EXPECT_NEAR(it.material.baseColor.a, 0.5f, 1e-3f);
    red |= it.material.baseColor.r > 0.9f;
    blue |= it.material.baseColor.b > 0.9f;
  }
  EXPECT_TRUE(red && blue);
}

TEST(FxEffectDef, BadFieldsAreReportedAndKeepDefaults) {
  struct Case {
    const char* json;
    const char* field;  // must appear in the message
  };
  // One broken field per document, so the first message must be about that field.
  const Case cases[] = {
      {R"({"count":"many"})", "'count'"},
      {R"({"lifetime":[1]})", "'lifetime'"},
      {R"({"speed":[1,2,3]})", "'speed'"},
      {R"({"size":[1,2,3,4,5]})", "'size'"},
      {R"({"shape":{"type":"blob"}})", "'shape.type'"},
      {R"({"mesh":"teapot"})", "'mesh'"},
      {R"({"colors":["#zzzzzz"]})", "'colors'"},
      {R"({"count":100000})", "'count'"},
      {R"({"loop":true,"duration":0})", "'duration'"},
      {R"({"space":"galaxy"})", "'space'"},
  };
  const EffectDef defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh capture for each case, so that a warning from the case before cannot satisfy the
    // check below.
    LogCapture log;
    std::vector<std::string> messages;
    const EffectDef d = parseEffectText(c.json, "fx/bad.json", "bad", &messages);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("fx/bad.json"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.field), std::string::npos) << messages[0];
    EXPECT_FALSE(log.warnings().empty());
    // Whatever the input, the result stays within bounds: a count of 100000 must not lead to a
    // pool above the limit.
    EXPECT_LE(d.capacity, EffectDef::kMaxCapacity);
    EXPECT_GE(d.lifetime.x, 0.01f);
  }
  // A clamped count still produces a usable (bounded) effect; a malformed document gives the default.
  LogCapture log;
  std::vector<std::string> messages;
  // The text breaks off after a complete count of 3, yet that value is not kept: the result has
  // the default count and only the name passed in.
  const EffectDef broken = parseEffectText("{\"count\": 3,", "fx/broken.json", "broken", &messages);
  EXPECT_EQ(broken.count, defaults.count);
  EXPECT_EQ(broken.name, "broken");
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("fx/broken.json"), std::string::npos);
}

TEST(FxEffectDef, ParsesAuthoredFields) {
  std::vector<std::string> messages;
  const EffectDef d = parseEffectText(
      R"({"mesh":"sphere","count":7,"rate":3,"loop":true,"duration":2,"lifetime":[2,1],"speed":4,
          "size":[0.1,0.3,0.2],"colors":["#ff0000",[0,1,0]],"space":"local",
          "shape":{"type":"ring","radius":0.5}})",
      "fx/ok.json", "ok", &messages);
  // The part after << is evaluated only when the check fails, so messages[0] is read only if there
  // is a message.
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(d.mesh, MeshId{static_cast<std::uint16_t>(Primitive::Sphere)});
  EXPECT_EQ(d.count, 7);
  EXPECT_TRUE(d.loop);
  EXPECT_EQ(d.lifetime, vec2(1, 2));  // given high-low, read as a range
  // A single number stands for both ends of the range.
  EXPECT_EQ(d.speed, vec2(4, 4));
  // Three values sit at 0, 0.5 and 1 of the life: the middle gives 0.3 itself, and 0.75 lies
  // halfway between 0.3 and 0.2, which is 0.25.
  EXPECT_FLOAT_EQ(d.size.at(0.5f), 0.3f);
  EXPECT_FLOAT_EQ(d.size.at(0.75f), 0.25f);
  EXPECT_EQ(d.colorCount, 2);
  // Three components are enough for a colour; alpha is then 1.
  EXPECT_EQ(d.colors[1], Color(0, 1, 0, 1));
  EXPECT_TRUE(d.localSpace);
  EXPECT_EQ(d.shape, EmitShape::Ring);
}

TEST(FxLibrary, AuthoredEffectsLoadCleanAndUnknownNamesFallBack) {
  EffectLibrary lib;
  std::vector<std::string> messages;
  // Returns how many effects loaded without complaint, and the messages name the trouble with the
  // others.
  const int clean = lib.loadAll(&messages);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_GE(clean, 8);
  for (const char* name : {"confetti", "sparks", "smoke_puff", "explosion", "shockwave"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(lib.contains(name));
    EXPECT_GT(lib.get(name)->count, 0);
  }
  EXPECT_EQ(lib.get("confetti"), lib.get("confetti"));  // cached

  LogCapture log;
  const EffectDefPtr missing = lib.get("no_such_effect");
  // An unknown name still yields an effect, so a caller can play the result without checking for
  // null.
  ASSERT_TRUE(missing);
  EXPECT_TRUE(log.contains(LogLevel::Warn, "no_such_effect.json"));
  lib.get("no_such_effect");
  EXPECT_EQ(log.warnings().size(), 1u);  // reported once
}

TEST(FxLibrary, ComponentResolvesItsEffectByName) {
  FxWorld w;
  auto& fx = w.engine.world().create("fx").addComponent<ParticleEffect>("confetti");
  EXPECT_EQ(fx.effect().name, "confetti");
  w.engine.frame(kDt);
  // The whole burst comes out in the first frame, so the number alive equals the count in the
  // library's definition.
  EXPECT_EQ(fx.aliveCount(), w.particles.library().get("confetti")->count);
}
