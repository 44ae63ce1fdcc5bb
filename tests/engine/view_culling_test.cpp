// The render world leaves out the 3D items no view shows: outside every camera's
// frustum or past the fog. What a view shows, even in part, through a target camera
// or only by its blob, is still sent; and without a main camera nothing is left out.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

#include "engine/app/engine.h"
#include "engine/camera/camera.h"
#include "engine/device/screen.h"
#include "engine/render/model_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/view_culling.h"
#include "engine/storage/assets_dir.h"

using namespace engine;

namespace {

struct ViewCullingTest : ::testing::Test {
  Engine engine;
  RenderWorld render{engine, assetsDir()};
  NullRenderer null;
  void SetUp() override {
    Screen::setSize(1080, 1920);
    render.setRenderer(&null);
    // As the runtime does: the main camera sets the view of every frame.
    render.addContributor(
        [](DrawList& list) {
          if (Camera* cam = Camera::main()) list.camera = cam->params();
        },
        -100);
  }
  Camera& mainCamera(vec3 position, vec3 lookAt, float fov = 60.0f) {
    auto& o = engine.world().create("MainCamera");
    o.transform().setPosition(position);
    o.transform().lookAt(lookAt);
    auto& cam = o.addComponent<Camera>();
    cam.isMain = true;
    cam.fov = fov;
    return cam;
  }
  GameObject& box(vec3 at, float size = 1.0f, bool castShadow = false) {
    return spawnPrimitive(engine.world(), nullptr, "Box", "box", at, vec3(size), Color(1), vec3(0), castShadow);
  }
  // Whether the object's item is in the gathered list.
  bool sent(const GameObject& o) {
    const vec3 at = o.transform().position();
    for (const DrawItem& it : render.drawList().items)
      if (vec3(it.world[3]) == at) return true;
    return false;
  }
};

}  // namespace

TEST_F(ViewCullingTest, ItemsOutsideTheFrustumOrPastTheFogAreNotSent) {
  mainCamera(vec3(0), vec3(0, 0, 1));  // looking down +Z; the fog ends 90 away
  const struct Case {
    const char* what;
    vec3 at;
    float size;
    bool sent;
  } cases[] = {
      {"in front", vec3(0, 0, 10), 1.0f, true},
      {"behind the camera", vec3(0, 0, -10), 1.0f, false},
      {"far off to the side", vec3(30, 0, 10), 1.0f, false},
      {"above the top edge", vec3(0, 12, 10), 1.0f, false},
      {"centre off-screen, body reaching in", vec3(8, 0, 10), 6.0f, true},
      {"inside the fog", vec3(0, 0, 80), 1.0f, true},
      {"past the fog", vec3(0, 0, 120), 1.0f, false},
      {"centre past the fog, body reaching back into it", vec3(0, 0, 92), 6.0f, true},
  };
  std::vector<GameObject*> objects;
  for (const Case& c : cases) objects.push_back(&box(c.at, c.size));
  render.gather();
  std::size_t hidden = 0;
  std::size_t i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sent(*objects[i++]), c.sent);
    hidden += c.sent ? 0 : 1;
  }
  EXPECT_EQ(render.culledCount(), hidden);
}

TEST_F(ViewCullingTest, AnItemSeenOnlyByATargetCameraIsSent) {
  mainCamera(vec3(0), vec3(0, 0, 1));
  auto& behind = box(vec3(0, 0, -10));
  auto& aside = box(vec3(30, 0, 0));
  render.gather();
  EXPECT_FALSE(sent(behind));

  // A preview camera facing backwards draws into a target: what it sees is sent too.
  const RenderTargetId id = render.createRenderTarget(256, 256);
  auto& o = engine.world().create("PreviewCamera");
  o.transform().lookAt(vec3(0, 0, -1));
  o.addComponent<Camera>().setTarget(id, render.renderTargetSize(id));
  render.gather();
  EXPECT_TRUE(sent(behind));
  EXPECT_FALSE(sent(aside));
}

// A model part that casts a blob stays while the blob could be seen, even when the
// part itself is out of view; one too high to cast a blob does not.
TEST(ViewCuller, AShadowCasterOutOfViewStaysWhileItsBlobIsSeen) {
  MeshLibrary meshes;
  CameraParams camera;
  camera.position = vec3(0, 2, 0);
  camera.view = glm::lookAt(camera.position, vec3(0, 0, 4), vec3(0, 1, 0));  // steeply down at the ground 4 ahead
  camera.proj = glm::perspective(glm::radians(20.0f), 0.5625f, 0.3f, 1000.0f);
  ViewCuller culler;
  culler.addView(camera);
  const struct Case {
    const char* what;
    vec3 at;
    bool castShadow;
    bool kept;
  } cases[] = {
      {"above the view, blob in the middle of it", vec3(0, 1.4f, 4), true, true},
      {"same place, no blob", vec3(0, 1.4f, 4), false, false},
      {"too high to cast a blob", vec3(0, 6, 4), true, false},
      {"blob out of view too", vec3(6, 1.4f, 4), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    DrawItem item;
    item.mesh = meshes.primitive(Primitive::Box);
    item.world = glm::scale(glm::translate(mat4(1.0f), c.at), vec3(0.5f));
    item.castShadow = c.castShadow;
    list.items.push_back(item);
    EXPECT_EQ(culler.cull(list, meshes), c.kept ? 0u : 1u);
    EXPECT_EQ(list.items.size(), c.kept ? 1u : 0u);
  }
}

TEST_F(ViewCullingTest, WithoutAMainCameraEverythingIsSent) {
  auto& behind = box(vec3(0, 0, -10));
  auto& far = box(vec3(0, 0, 500));
  render.gather();
  EXPECT_TRUE(sent(behind));
  EXPECT_TRUE(sent(far));
  EXPECT_EQ(render.culledCount(), 0u);
}
