#include "game/meta/game_icons.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/battle/battle_pet_icon.h"
#include "game/data/game_configs_so.h"
#include "game/pets/pet_look.h"
#include "game/runner/runner_skin_look.h"
#include "game/runner/runner_templates.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::vec3;
using Clock = std::chrono::steady_clock;

const GameIcons*& current() {
  static const GameIcons* p = nullptr;
  return p;
}

// Far from the level, the land and the battle pictures; figures stand this far apart
// so each camera sees one.
const vec3 kStageOrigin{3000.0f, -600.0f, -3000.0f};
constexpr float kFill = 0.88f;           // of a cell, the figure's largest extent
constexpr float kTilt = 14.0f;           // degrees the figures lean back to show their tops
constexpr float kCameraDistance = 10.0f;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Built models the icon figures draw (stable addresses for the renderers).
struct OwnedModels : engine::Component {
  std::deque<engine::Model> models;
};

// How a camera frames a figure: the point it looks at and the figure's height.
struct Framing {
  float centreY;
  float extent;
};

Framing framingOf(const engine::Model& m) {
  const vec3 size = m.boundsMax - m.boundsMin;
  return {0.5f * (m.boundsMin.y + m.boundsMax.y), std::max({size.x, size.y, size.z, 0.2f})};
}

// Icons are small: their figures draw with coarser curved primitives than the world's,
// which keeps the one-off drawing of the whole set cheap on any renderer.
struct CoarseMeshes {
  engine::MeshId from[6];
  engine::MeshId to[6];
  engine::MeshId map(engine::MeshId id) const {
    for (int i = 0; i < 6; ++i)
      if (from[i] == id) return to[i];
    return id;
  }
};

CoarseMeshes coarseMeshes(engine::MeshLibrary& meshes) {
  using engine::Primitive;
  auto get = [&](const char* name, auto make) {
    engine::MeshId id = meshes.find(name);
    return id.valid() ? id : meshes.add(name, make());
  };
  CoarseMeshes c;
  const Primitive kinds[6] = {Primitive::Sphere,   Primitive::Capsule, Primitive::Cylinder,
                              Primitive::Cone,     Primitive::Torus,   Primitive::RoundedBox};
  for (int i = 0; i < 6; ++i) c.from[i] = meshes.primitive(kinds[i]);
  c.to[0] = get("icon.sphere", [] { return engine::makeSphere(12, 8); });
  c.to[1] = get("icon.capsule", [] { return engine::makeCapsule(10, 6); });
  c.to[2] = get("icon.cylinder", [] { return engine::makeCylinder(12); });
  c.to[3] = get("icon.cone", [] { return engine::makeCone(12); });
  c.to[4] = get("icon.torus", [] { return engine::makeTorus(16, 6); });
  c.to[5] = get("icon.rounded_box", [] { return engine::makeRoundedBox(0.18f, 1); });
  return c;
}

}  // namespace

const GameIcons* GameIcons::Current() { return current(); }

void GameIcons::awake() { current() = this; }

void GameIcons::onDestroy() {
  if (current() == this) current() = nullptr;
  if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && atlas_.valid()) rw->releaseRenderTarget(atlas_);
  atlas_ = {};
  entries_.clear();
}

void GameIcons::Build(engine::World& w, engine::GameObject& parent, const GameConfigsSO& cfg) {
  const auto started = Clock::now();
  current() = this;  // screens built after this in the same scene build can ask at once
  engine::RenderWorld* rw = engine::RenderWorld::current();
  auto& stage = w.create("GameIconStage", &parent);
  stage.transform().setPosition(kStageOrigin);
  stage_.reset(&stage);
  auto& owned = stage.addComponent<OwnedModels>();
  entries_.clear();

  // What goes in the cells, in order; placed once the grid's size is known.
  struct Request {
    IconKind kind;
    int id;
    int form;
    Framing framing;
    std::function<void(engine::GameObject&)> dress;
  };
  std::vector<Request> requests;
  auto modelFigure = [](const engine::Model* m) {
    return [m](engine::GameObject& holder) { holder.addComponent<engine::ModelRenderer>().setModel(m); };
  };

  // Character skins: the runner in each.
  for (int skin = 0; skin < static_cast<int>(cfg.skinDatas.size()); ++skin)
    requests.push_back({IconKind::Skin, skin, 0, {1.05f, 2.2f}, [&w, skin](engine::GameObject& holder) {
                          auto& figure = engine::spawnModelRig(w, &holder, "runner", "Runner");
                          BuildSkinPieces(w, figure);
                          ApplySkinLook(figure, skin);
                          const bool cap = !SkinHidesDefaultCap(skin);
                          if (engine::GameObject* c = figure.findDeep("cap")) c->setActive(cap);
                          if (engine::GameObject* v = figure.findDeep("cap_visor")) v->setActive(cap);
                        }});
  // Attach items: their look.
  for (int item = 0; item < static_cast<int>(cfg.iconItems.size()); ++item)
    requests.push_back({IconKind::AttachItem, item, 0, {0.3f, 0.72f},
                        [&w, item](engine::GameObject& holder) { BuildAttachLook(w, holder, item); }});
  // Pets in every form, and their eggs.
  const PetLookLibrary& looks = PetLookLibrary::Instance();
  for (std::size_t id = 0; id < cfg.petDatas.size(); ++id) {
    const PetSO* pet = cfg.petDatas[id].get();
    if (!pet) continue;
    const int forms = std::max(1, static_cast<int>(pet->pokemonData.size()));
    for (int form = 0; form < forms; ++form) {
      owned.models.push_back(rw ? looks.BuildPetModel(*pet, form, rw->meshes()) : looks.BuildPetModel(*pet, form));
      const engine::Model* m = &owned.models.back();
      requests.push_back({IconKind::Pet, static_cast<int>(id), form, framingOf(*m), modelFigure(m)});
    }
    owned.models.push_back(rw ? looks.BuildEggModel(*pet, rw->meshes()) : looks.BuildEggModel(*pet));
    const engine::Model* egg = &owned.models.back();
    requests.push_back({IconKind::Egg, static_cast<int>(id), 0, framingOf(*egg), modelFigure(egg)});
  }
  // Money and keys.
  for (auto [which, name] : {std::pair{CurrencyIcon::Money, "coin"}, std::pair{CurrencyIcon::Key, "key"}}) {
    const engine::Model* m = nullptr;
    if (rw) {
      owned.models.push_back(rw->models().get(name));
      m = &owned.models.back();
    }
    requests.push_back({IconKind::Currency, static_cast<int>(which), 0, m ? framingOf(*m) : Framing{0.4f, 0.8f},
                        modelFigure(m)});
  }
  // What the cart carries.
  for (int t = 0; t < static_cast<int>(EnumCount<CartItemType>()); ++t)
    requests.push_back({IconKind::CartItem, t, 0, {0.45f, 0.95f}, [&w, t](engine::GameObject& holder) {
                          BuildCartItemLook(w, holder, static_cast<CartItemType>(t), 1.0f);
                        }});

  // A square grid of cells one unit wide; row 0 at the top.
  const int n = static_cast<int>(requests.size());
  columns_ = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
  const float half = 0.5f * static_cast<float>(columns_);
  for (int i = 0; i < n; ++i) {
    const Request& r = requests[static_cast<std::size_t>(i)];
    const int col = i % columns_, row = i / columns_;
    const float scale = kFill / r.framing.extent;
    auto& cell = w.create("Icon", &stage);
    // The camera looks along -Z, so its right is -X: column 0 is at +X.
    cell.transform().setLocalPosition(
        vec3(half - static_cast<float>(col) - 0.5f, half - static_cast<float>(row) - 0.5f, 0.0f));
    auto& holder = w.create("Figure", &cell);
    holder.transform().setLocalPosition(vec3(0.0f, -r.framing.centreY * scale, 0.0f));
    holder.transform().setLocalScale(vec3(scale));
    // Facing the camera on the lit side, turned a little, leaning back to show its top.
    holder.transform().setLocalEulerAngles(vec3(-kTilt, -20.0f, 0.0f));
    r.dress(holder);
    const float c = static_cast<float>(columns_);
    entries_.push_back({r.kind, r.id, r.form,
                        engine::vec4(col / c, row / c, (col + 1) / c, (row + 1) / c)});
  }

  if (rw) {
    const CoarseMeshes coarse = coarseMeshes(rw->meshes());
    for (engine::Model& m : owned.models)
      for (engine::ModelPart& part : m.parts) part.mesh = coarse.map(part.mesh);
    std::vector<engine::ModelRenderer*> renderers;
    stage.getComponentsInChildren(renderers, true);
    for (engine::ModelRenderer* r : renderers) {
      r->castShadow = false;  // no ground on the stage
      if (!r->model() && r->mesh().valid()) r->setMesh(coarse.map(r->mesh()), r->material());
    }
  }

  auto& camObj = w.create("IconCamera", &stage);
  // On the side the light comes from (it travels towards -Z), looking back at the grid.
  camObj.transform().setLocalPosition(vec3(0.0f, 0.0f, kCameraDistance));
  camObj.transform().setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthoSize = half;
  cam.nearClip = 0.1f;
  cam.farClip = 2.0f * kCameraDistance;
  cam.cullingMask = 1u << kStageLayer;
  cam.targetClear = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  cam.timeTargetPass = true;  // drawn once: the log gives the pass's own cost
  if (rw) {
    atlas_ = rw->createRenderTarget(columns_ * kSide, columns_ * kSide);
    cam.setTarget(atlas_, rw->renderTargetSize(atlas_));
  }

  stage.setLayer(kStageLayer, true);
  framesLeft_ = kDrawFrames;
  buildMs_ = msSince(started);
  drawStartedAt_ = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  engine::Log::infof("game icons: {} pictures in a {} x {} atlas staged in {:.1f} ms", entries_.size(),
                     columns_ * kSide, columns_ * kSide, buildMs_);
}

GameIcons::Picture GameIcons::Icon(IconKind kind, int id, int form) const {
  form = std::max(form, 0);
  const Entry* best = nullptr;
  for (const Entry& e : entries_) {
    if (e.kind != kind || e.id != id) continue;
    if (e.form == form) {
      best = &e;
      break;
    }
    // Past the last form: the last one.
    if (e.form < form && (!best || e.form > best->form)) best = &e;
  }
  if (!best || !atlas_.valid()) return {};
  return {atlas_, best->uv};
}

void GameIcons::update() {
  if (framesLeft_ <= 0) return;
  using namespace std::chrono;
  const double now = duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  if (--framesLeft_ > 0) return;
  // Drawn: the atlas keeps its pictures, the stage and its camera go quiet.
  if (engine::GameObject* s = stage_.get()) s->setActive(false);
  // From the end of the build to here: the frames that drew the atlas, whole.
  engine::Log::infof("game icons: drawn {:.1f} ms after staging; {:.1f} ms in all", now - drawStartedAt_,
                     buildMs_ + now - drawStartedAt_);
}

engine::Color GameIcons::FallbackColor(IconKind kind, int id) {
  switch (kind) {
    case IconKind::Pet:
    case IconKind::Egg:
      return PetBodyColor(GameConfigsSO::Instance().Pet(id));
    case IconKind::Currency:
      return ui::hex(id == static_cast<int>(CurrencyIcon::Key) ? 0xffc93d : 0xffd84d);
    case IconKind::Skin:
      return ui::hex(0xff7a3d);
    case IconKind::AttachItem:
      return ui::hex(0x7fb8ff);
    case IconKind::CartItem:
      return ui::hex(0xff8a5c);
  }
  return ui::hex(0x9a9aa8);
}

bool GameIcons::Show(engine::Image& image, IconKind kind, int id, int form) {
  const GameIcons* icons = Current();
  const Picture picture = icons ? icons->Icon(kind, id, form) : Picture{};
  image.renderTarget = picture.target;
  if (picture.valid()) {
    image.uv = picture.uv;
    image.color = engine::Color(1.0f);
    return true;
  }
  image.uv = engine::vec4(0.0f, 0.0f, 1.0f, 1.0f);
  image.color = FallbackColor(kind, id);
  return false;
}

}  // namespace petloom
