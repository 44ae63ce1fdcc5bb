#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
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
  system_ = engine_.addSystem(Phase::Render, [this] { renderFrame(); });
}

RenderWorld::~RenderWorld() {
  for (ModelRenderer* m : renderers_) m->registeredWith_ = nullptr;
  engine_.removeSystem(system_);
  if (currentRenderWorld() == this) currentRenderWorld() = previous_;
}

RenderWorld* RenderWorld::current() { return currentRenderWorld(); }

void RenderWorld::setRenderer(Renderer* r) {
  renderer_ = r;
  if (renderer_) renderer_->setMeshes(&meshes_);
}

int RenderWorld::addContributor(Contributor c, int order) {
  int id = nextId_++;
  contributors_.push_back({id, order, std::move(c)});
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
}

void RenderWorld::addRenderer(ModelRenderer& r) {
  if (r.registeredWith_ == this) return;
  if (r.registeredWith_) r.registeredWith_->removeRenderer(r);
  r.registeredWith_ = this;
  r.registryIndex_ = renderers_.size();
  renderers_.push_back(&r);
}

void RenderWorld::removeRenderer(ModelRenderer& r) {
  if (r.registeredWith_ != this) return;
  // Swap with the last: drawing order does not matter to the batcher.
  ModelRenderer* last = renderers_.back();
  renderers_[r.registryIndex_] = last;
  last->registryIndex_ = r.registryIndex_;
  renderers_.pop_back();
  r.registeredWith_ = nullptr;
}

void RenderWorld::renderFrame() {
  if (!renderer_) return;  // headless: nothing to draw, nothing gathered
  gather();
  renderer_->begin(width_, height_);
  renderer_->draw(list_);
  renderer_->end();
}

}  // namespace engine
