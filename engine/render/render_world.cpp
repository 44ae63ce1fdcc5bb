/*
 * Collects everything to be drawn into one reused draw list each frame and passes it to the
 * Renderer. Registered ModelRenderers and ordered contributors fill the list, cameras with a
 * render target add their views, and the culler then trims it. The newest RenderWorld is the
 * current one that renderers join, and destroying it brings back the one before. Render targets
 * live in slots that outlast a change of renderer, with their textures made anew.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/device/screen.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// Returns a reference so that the constructor and destructor can assign through it.
RenderWorld*& currentRenderWorld() {
  static RenderWorld* r = nullptr;
  return r;
}
}  // namespace

RenderWorld::RenderWorld(Engine& engine, const std::string& assetsDir) : engine_(engine), models_(meshes_) {
  previous_ = currentRenderWorld();
  currentRenderWorld() = this;
  std::vector<std::string> messages;
  models_.loadDirectory(assetsDir + "/models", &messages);
  list_.reserve(4096, 1024, 16384);
  renderers_.reserve(4096);
  // Renderers enabled before the render world existed join now.
  std::vector<ModelRenderer*> live;
  engine_.world().findAll<ModelRenderer>(live);
  for (ModelRenderer* m : live)
    if (m->isActiveAndEnabled()) addRenderer(*m);
  contributors_.reserve(16);
  targets_.reserve(16);
  // The callback captures this, so the destructor has to remove the system.
  system_ = engine_.addSystem(Phase::Render, [this] { renderFrame(); });
}

RenderWorld::~RenderWorld() {
  // Renderers may outlive the world; without this their destructors would call into a dead object.
  for (ModelRenderer* m : renderers_) m->registeredWith_ = nullptr;
  engine_.removeSystem(system_);
  // If a newer world is current, it stays so.
  if (currentRenderWorld() == this) currentRenderWorld() = previous_;
}

RenderWorld* RenderWorld::current() { return currentRenderWorld(); }

void RenderWorld::setRenderer(Renderer* r) {
  if (r == renderer_) return;
  // Old textures must go back to the renderer that made them, so this runs before renderer_
  // changes.
  if (renderer_)
    for (Target& t : targets_)
      if (t.texture.valid()) renderer_->releaseRenderTarget(t.texture);
  renderer_ = r;
  for (Target& t : targets_) {
    // The old handle means nothing to the new renderer. The stored size lets the texture be remade
    // in the same slot, so ids held by cameras keep working.
    t.texture = {};
    if (renderer_ && t.size.x > 0) t.texture = renderer_->createRenderTarget(t.size.x, t.size.y);
  }
  if (renderer_) renderer_->setMeshes(&meshes_);
}

RenderTargetId RenderWorld::createRenderTarget(int width, int height) {
  constexpr int kMaxSide = 4096;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::warnf("render: refusing a {}x{} render target (sides must be 1..{})", width, height, kMaxSide);
    return {};
  }
  // A slot is free while its width is 0, and freed ones are reused before the vector grows.
  std::size_t slot = 0;
  while (slot < targets_.size() && targets_[slot].size.x > 0) ++slot;
  // Ids are slot + 1 in 16 bits; this bound makes 0xfffe the highest.
  if (slot >= 0xfffe) {
    Log::warnf("render: too many render targets");
    return {};
  }
  if (slot == targets_.size()) targets_.push_back({});
  Target& t = targets_[slot];
  t.size = ivec2(width, height);
  // Without a renderer the target still gets its id and size; setRenderer() makes the texture
  // later.
  t.texture = renderer_ ? renderer_->createRenderTarget(width, height) : TextureId{};
  if (renderer_ && !t.texture.valid()) Log::warnf("render: the renderer could not make a {}x{} target", width, height);
  return RenderTargetId{static_cast<std::uint16_t>(slot + 1)};
}

void RenderWorld::releaseRenderTarget(RenderTargetId id) {
  if (!id.valid() || id.value > targets_.size()) return;
  Target& t = targets_[id.value - 1u];
  if (renderer_ && t.texture.valid()) renderer_->releaseRenderTarget(t.texture);
  // The slot is emptied, not erased, because erasing would shift the other ids. A later target may
  // get this id, so do not keep it after release.
  t = {};
}

ivec2 RenderWorld::renderTargetSize(RenderTargetId id) const {
  return id.valid() && id.value <= targets_.size() ? targets_[id.value - 1u].size : ivec2(0);
}

TextureId RenderWorld::renderTargetTexture(RenderTargetId id) const {
  return id.valid() && id.value <= targets_.size() ? targets_[id.value - 1u].texture : TextureId{};
}

std::size_t RenderWorld::renderTargetCount() const {
  return static_cast<std::size_t>(
      std::count_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.size.x > 0; }));
}

void RenderWorld::addTargetViews() {
  for (const Camera* cam : Camera::enabled()) {
    if (!cam->target.valid() || !cam->isActiveAndEnabled()) continue;
    const TextureId tex = renderTargetTexture(cam->target);
    // There is no texture while no renderer is set or when making it failed; such a view is
    // skipped.
    if (!tex.valid()) continue;
    list_.targetViews.push_back({tex, cam->params(), cam->targetClear, cam->timeTargetPass});
  }
}

int RenderWorld::addContributor(Contributor c, int order) {
  int id = nextId_++;
  contributors_.push_back({id, order, std::move(c)});
  // Lower orders run first; the stable sort keeps equal ones in the order they were added.
  std::stable_sort(contributors_.begin(), contributors_.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  return id;
}

void RenderWorld::removeContributor(int id) {
  contributors_.erase(std::remove_if(contributors_.begin(), contributors_.end(),
                                     [id](const Entry& e) { return e.id == id; }),
                      contributors_.end());
}

void RenderWorld::gather() {
  list_.clear();
  for (ModelRenderer* m : renderers_)
    if (m->gameObject().activeInHierarchy()) m->collect(list_);  // not one queued for destruction
  for (std::size_t i = 0; i < contributors_.size(); ++i) contributors_[i].fn(list_);
  // Comes before culling, because the culler needs these cameras to keep what they alone can see.
  addTargetViews();
  // Without a main camera the frame's view is not known, so nothing is left out.
  culler_.clearViews();
  if (Camera::main()) {
    culler_.addView(list_.camera);
    for (const TargetView& t : list_.targetViews) culler_.addView(t.camera);
  }
  culled_ = culler_.cull(list_, meshes_);
}

void RenderWorld::addRenderer(ModelRenderer& r) {
  if (r.registeredWith_ == this) return;
  // A renderer belongs to one world at a time, since it stores a single index.
  if (r.registeredWith_) r.registeredWith_->removeRenderer(r);
  r.registeredWith_ = this;
  r.registryIndex_ = renderers_.size();
  renderers_.push_back(&r);
}

void RenderWorld::removeRenderer(ModelRenderer& r) {
  // The index is meaningful just in the world that set it.
  if (r.registeredWith_ != this) return;
  // Swap with the last: drawing order does not matter to the batcher.
  ModelRenderer* last = renderers_.back();
  // Removing index 1 of five moves the renderer at 4 into place 1 and updates its index. If r is
  // itself the last, these two lines change nothing.
  renderers_[r.registryIndex_] = last;
  last->registryIndex_ = r.registryIndex_;
  renderers_.pop_back();
  r.registeredWith_ = nullptr;
}

void RenderWorld::renderFrame() {
  if (!renderer_) return;  // headless: nothing to draw, nothing gathered
  // Resolved anew each frame, so changed settings and a swapped renderer both take effect.
  const RenderQuality quality = RenderQuality::current().resolvedFor(renderer_->software());
  meshes_.setPrimitiveDetail(quality.meshDetail);  // before gathering: the bounds follow the meshes
  gather();
  renderer_->setRenderScale(Screen::renderScale());
  renderer_->setMultisample(quality.multisample);
  renderer_->begin(width_, height_);
  renderer_->draw(list_);
  renderer_->end();
}

}  // namespace engine
