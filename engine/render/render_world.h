#pragma once
// The render service: owns the mesh and model libraries and the frame's draw list,
// gathers every active ModelRenderer and the registered 2D/3D contributors in the
// Render phase, drops the 3D items no view shows (see view_culling.h; only while
// there is a main camera, whose view the list carries, plus the target views), and
// hands the list to the renderer (the null one headless). Each drawn frame first
// applies the current RenderQuality (primitive detail, multisample count).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_library.h"
#include "engine/render/model_library.h"
#include "engine/render/renderer.h"
#include "engine/render/view_culling.h"

namespace engine {

class ModelRenderer;

class RenderWorld {
 public:
  // Loads the models under assetsDir/models. renderer may be null (nothing is drawn).
  RenderWorld(Engine& engine, const std::string& assetsDir);
  ~RenderWorld();
  static RenderWorld* current();

  MeshLibrary& meshes() { return meshes_; }
  ModelLibrary& models() { return models_; }
  DrawList& drawList() { return list_; }

  void setRenderer(Renderer* r);
  Renderer* renderer() const { return renderer_; }
  void setViewport(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int width() const { return width_; }
  int height() const { return height_; }

  // Off-screen colour targets for cameras (previews on cards). Created at load: the
  // renderer's texture is made now or when a renderer is set, and re-made if the renderer
  // changes. Sizes outside 1..4096 are refused (logged) with an invalid id.
  RenderTargetId createRenderTarget(int width, int height);
  void releaseRenderTarget(RenderTargetId id);
  ivec2 renderTargetSize(RenderTargetId id) const;  // 0 x 0 when unknown
  // The renderer's texture showing the target; none while there is no renderer.
  TextureId renderTargetTexture(RenderTargetId id) const;
  std::size_t renderTargetCount() const;

  // Called in order each frame after the 3D models are gathered: cameras set the view,
  // particles add items, the interface adds its 2D list.
  using Contributor = std::function<void(DrawList&)>;
  int addContributor(Contributor c, int order = 0);
  void removeContributor(int id);

  // Gathers and draws one frame (the Render phase calls this).
  void renderFrame();
  // Only gathers (tests and benchmarks inspect the list).
  void gather();
  // 3D items the last gather left out because no view shows them.
  std::size_t culledCount() const { return culled_; }

  // Enabled ModelRenderers register themselves, so a frame visits only what is drawn.
  void addRenderer(ModelRenderer& r);
  void removeRenderer(ModelRenderer& r);
  std::size_t rendererCount() const { return renderers_.size(); }

 private:
  Engine& engine_;
  MeshLibrary meshes_;
  ModelLibrary models_;
  DrawList list_;
  Renderer* renderer_ = nullptr;
  int width_ = 1080, height_ = 1920;
  struct Entry {
    int id;
    int order;
    Contributor fn;
  };
  std::vector<Entry> contributors_;
  std::vector<ModelRenderer*> renderers_;
  ViewCuller culler_;
  std::size_t culled_ = 0;
  struct Target {
    ivec2 size{0};  // 0 x 0 = a free slot
    TextureId texture;
  };
  std::vector<Target> targets_;  // RenderTargetId value - 1
  void addTargetViews();
  int nextId_ = 1;
  int system_ = 0;
  RenderWorld* previous_ = nullptr;
};

}  // namespace engine
