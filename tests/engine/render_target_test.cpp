/*
 * Runs a world through a renderer that draws nothing and inspects what arrives there. A camera
 * aimed at an off-screen target becomes a target view in the draw list, and an interface image
 * that names the same target becomes a quad with its texture. The shared fixture holds the engine,
 * render world and null renderer, and a test attaches the renderer itself when it needs one.
 * Values set on components or on Screen are checked after engine.frame, which refills the draw
 * list. Further tests cover target sizes, render scale, layer masks and blob shadows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/app/engine.h"
#include "engine/camera/camera.h"
#include "engine/device/screen.h"
#include "engine/log/log.h"
#include "engine/render/batcher.h"
#include "engine/render/draw_list.h"
#include "engine/render/model_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_world.h"
#include "engine/storage/assets_dir.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_draw.h"

using namespace engine;

namespace {
struct RenderTargetTest : ::testing::Test {
  // Declared before the render world, whose initialiser takes the engine.
  Engine engine;
  RenderWorld render{engine, assetsDir()};
  NullRenderer null;
  void SetUp() override { Screen::setSize(1080, 1920); }
  // The scale is static state on Screen and would outlive the fixture, so it goes back to 1 for
  // whatever test runs next in the process.
  void TearDown() override { Screen::setRenderScale(1.0f); }
};
}  // namespace

TEST_F(RenderTargetTest, TargetMadeAtLoadIsDrawnByItsCameraAndShownByAnImage) {
  // Made before there is a renderer (scenes load before the window opens).
  const RenderTargetId id = render.createRenderTarget(256, 256);
  ASSERT_TRUE(id.valid());
  EXPECT_EQ(render.renderTargetSize(id), ivec2(256, 256));
  EXPECT_FALSE(render.renderTargetTexture(id).valid()) << "no renderer yet";

  // The same id gains its texture once a renderer is attached, so code that stored the id at load
  // need not create the target again.
  render.setRenderer(&null);
  const TextureId tex = render.renderTargetTexture(id);
  ASSERT_TRUE(tex.valid());
  EXPECT_EQ(null.renderTargetSize(tex), ivec2(256, 256));

  auto& camObj = engine.world().create("PreviewCamera");
  auto& cam = camObj.addComponent<Camera>();
  cam.cullingMask = 1u << 8;
  cam.setTarget(id, render.renderTargetSize(id));
  // 256 / 256 gives 1, while the 1080x1920 screen would give 0.5625.
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f) << "the lens follows the target, not the portrait screen";

  auto& canvas = engine.world().create("HUD");
  canvas.addComponent<Canvas>();
  auto& card = engine.world().create("Card", &canvas);
  card.addComponent<RectNode>(vec2(0.5f), vec2(0.0f), vec2(256, 256));
  card.addComponent<Image>().renderTarget = id;
  render.addContributor([](DrawList& l) { drawInterface(l); }, 100);

  engine.frame(0.02f);
  ASSERT_EQ(render.drawList().targetViews.size(), 1u);
  const TargetView& v = render.drawList().targetViews[0];
  EXPECT_EQ(v.target, tex);
  EXPECT_EQ(v.camera.cullingMask, 1u << 8);
  EXPECT_EQ(null.drawnTargets(), std::vector<TextureId>{tex});
  EXPECT_EQ(null.stats().targetViews, 1u);
  ASSERT_EQ(render.drawList().quads.size(), 1u);
  EXPECT_EQ(render.drawList().quads[0].texture, tex);

  // A disabled camera draws nothing; a released target is gone.
  cam.setEnabled(false);
  // The draw list still holds the previous frame's view, so disabling the camera shows only after
  // another frame.
  engine.frame(0.02f);
  EXPECT_TRUE(render.drawList().targetViews.empty());
  render.releaseRenderTarget(id);
  EXPECT_EQ(null.renderTargetSize(tex), ivec2(0));
  EXPECT_EQ(render.renderTargetCount(), 0u);
}

TEST_F(RenderTargetTest, AbsurdTargetSizesAreRefusedWithAMessage) {
  // Each size has at least one side out of range: zero, negative, or 5000 and above.
  const ivec2 bad[] = {{0, 256}, {256, -1}, {5000, 16}, {16, 100000}};
  for (const ivec2 size : bad) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    // A fresh capture per size keeps an earlier warning from satisfying a later case.
    LogCapture log;
    EXPECT_FALSE(render.createRenderTarget(size.x, size.y).valid());
    EXPECT_TRUE(log.contains(LogLevel::Warn, "render target"));
  }
  EXPECT_EQ(render.renderTargetCount(), 0u);
}

TEST_F(RenderTargetTest, RenderScaleReachesTheRendererClamped) {
  render.setRenderer(&null);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Small positive values rise to 0.25 and large ones, infinity included, fall to 2. Zero,
  // negatives and NaN are not clamped to the nearest limit but give 1.
  const struct {
    float set, expected;
  } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.75f, 0.75f}, {0.01f, 0.25f}, {10.0f, 2.0f},
               {0.0f, 1.0f}, {-3.0f, 1.0f}, {nan, 1.0f},     {inf, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    Screen::setRenderScale(c.set);
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(null.renderScale(), c.expected);
  }
}

TEST_F(RenderTargetTest, ItemsCarryTheirLayerAndViewsDrawOnlyTheirMask) {
  auto& a = spawnPrimitive(engine.world(), nullptr, "World", "box", vec3(0), vec3(1), Color(1), vec3(0), true);
  auto& b = spawnPrimitive(engine.world(), nullptr, "Preview", "box", vec3(0), vec3(1), Color(1), vec3(0), true);
  b.setLayer(8);
  (void)a;
  render.setRenderer(&null);
  engine.frame(0.02f);
  const DrawList& list = render.drawList();
  ASSERT_EQ(list.items.size(), 2u);
  Batcher batcher;
  // With only layer 8 masked out "World" remains, with only layer 8 let in "Preview" remains, and
  // layer 3 holds neither. Blobs follow the same mask as the items.
  const struct {
    std::uint32_t mask;
    std::size_t instances, blobs;
  } cases[] = {{~0u, 2, 2}, {~(1u << 8), 1, 1}, {1u << 8, 1, 1}, {1u << 3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    batcher.build(list, render.meshes().size(), c.mask);
    EXPECT_EQ(batcher.instances().size(), c.instances);
    EXPECT_EQ(batcher.blobs().size(), c.blobs);
  }
}

// A round blob stands for a roughly round footprint only: a long road edge or rail
// casting one would darken the whole road. A set radius always casts.
TEST_F(RenderTargetTest, LongThinPartsCastNoBlobUnlessGivenARadius) {
  // Only the footprint in x and z counts: 1 by 2.4 still casts although the part is 3 high, while
  // 0.5 by 45 and 8 by 0.3 do not. A radius of 0 means unset.
  const struct {
    vec3 scale;
    float radius;
    bool blob;
  } cases[] = {{vec3(1), 0.0f, true},          {vec3(1, 3, 2.4f), 0.0f, true}, {vec3(0.5f, 0.5f, 45), 0.0f, false},
               {vec3(8, 0.1f, 0.3f), 0.0f, false}, {vec3(0.5f, 0.5f, 45), 0.8f, true}};
  render.setRenderer(&null);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale.z);
    auto& o = spawnPrimitive(engine.world(), nullptr, "Part", "box", vec3(0), c.scale, Color(1), vec3(0), true);
    o.getComponent<ModelRenderer>()->shadowRadius = c.radius;
    engine.frame(0.02f);
    EXPECT_EQ(render.drawList().shadows.size(), c.blob ? 1u : 0u);
    // The shadow count covers the whole world, so the part must be gone before the next case
    // spawns its own.
    engine.world().destroy(o);
    engine.frame(0.02f);
  }
}
