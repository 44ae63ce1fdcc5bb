// The graphics quality: automatic settings resolved by the kind of renderer, the
// primitives rebuilt at another detail under the same ids, and the render world
// applying the quality to its meshes and its renderer on the next frame it draws.
#include <gtest/gtest.h>

#include "engine/app/engine.h"
#include "engine/render/mesh_library.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_world.h"
#include "engine/storage/assets_dir.h"

using namespace engine;

TEST(RenderQuality, AutomaticSettingsFollowTheRendererAndExplicitOnesStay) {
  constexpr int kAuto = RenderQuality::kAutoMultisample;
  const struct Case {
    const char* what;
    int samples;
    MeshDetail detail;
    bool software;
    int wantSamples;
    MeshDetail wantDetail;
  } cases[] = {
      {"automatic on a graphics card", kAuto, MeshDetail::Auto, false, 4, MeshDetail::High},
      {"automatic on a software rasteriser", kAuto, MeshDetail::Auto, true, 0, MeshDetail::Low},
      {"explicit 4x and high on a software rasteriser", 4, MeshDetail::High, true, 4, MeshDetail::High},
      {"explicit off and low on a graphics card", 0, MeshDetail::Low, false, 0, MeshDetail::Low},
      {"3 samples is 2", 3, MeshDetail::High, false, 2, MeshDetail::High},
      {"16 samples is 4", 16, MeshDetail::High, false, 4, MeshDetail::High},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RenderQuality r = RenderQuality{c.samples, c.detail}.resolvedFor(c.software);
    EXPECT_EQ(r.multisample, c.wantSamples);
    EXPECT_EQ(r.meshDetail, c.wantDetail);
  }
}

TEST(MeshLibrary, PrimitivesAreRebuiltAtAnotherDetailUnderTheSameIds) {
  MeshLibrary meshes;
  const MeshId sphere = meshes.primitive(Primitive::Sphere);
  const std::size_t highVertices = meshes.data(sphere).vertices.size();
  const std::size_t boxVertices = meshes.data(meshes.primitive(Primitive::Box)).vertices.size();
  const float highRadius = meshes.bounds(sphere).radius;
  const std::uint32_t revision = meshes.primitiveRevision();

  meshes.setPrimitiveDetail(MeshDetail::Low);
  EXPECT_EQ(meshes.find("sphere"), sphere);
  EXPECT_LT(meshes.data(sphere).vertices.size(), highVertices / 2);
  EXPECT_EQ(meshes.data(meshes.primitive(Primitive::Box)).vertices.size(), boxVertices);
  EXPECT_NEAR(meshes.bounds(sphere).radius, highRadius, 0.01f);  // culling sees the same size
  EXPECT_EQ(meshes.primitiveRevision(), revision + 1);

  meshes.setPrimitiveDetail(MeshDetail::Low);  // unchanged: nothing to upload again
  EXPECT_EQ(meshes.primitiveRevision(), revision + 1);
  meshes.setPrimitiveDetail(MeshDetail::Auto);  // automatic without a renderer is the full detail
  EXPECT_EQ(meshes.data(sphere).vertices.size(), highVertices);
  EXPECT_EQ(meshes.primitiveRevision(), revision + 2);
}

TEST(RenderWorldQuality, TheNextDrawnFrameTakesTheQuality) {
  Engine engine;
  RenderWorld render(engine, assetsDir());
  NullRenderer null;  // counts as a graphics card: automatic is full detail and 4 samples
  render.setRenderer(&null);
  RenderQuality::set({2, MeshDetail::Low});
  EXPECT_EQ(render.meshes().primitiveDetail(), MeshDetail::High);  // not before a frame
  render.renderFrame();
  EXPECT_EQ(render.meshes().primitiveDetail(), MeshDetail::Low);
  EXPECT_EQ(null.multisample(), 2);

  RenderQuality::set({});
  render.renderFrame();
  EXPECT_EQ(render.meshes().primitiveDetail(), MeshDetail::High);
  EXPECT_EQ(null.multisample(), 4);
}
