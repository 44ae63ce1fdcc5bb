#include "game/meta/game_icons.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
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
constexpr float kSpacing = 30.0f;
constexpr float kFov = 36.0f;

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

}  // namespace

const GameIcons* GameIcons::Current() { return current(); }

void GameIcons::awake() { current() = this; }

void GameIcons::onDestroy() {
  if (current() == this) current() = nullptr;
  if (engine::RenderWorld* rw = engine::RenderWorld::current())
    for (const Entry& e : entries_)
      if (e.target.valid()) rw->releaseRenderTarget(e.target);
  entries_.clear();
}

void GameIcons::Build(engine::World& w, engine::GameObject& parent, const GameConfigsSO& cfg) {
  const auto started = Clock::now();
  engine::RenderWorld* rw = engine::RenderWorld::current();
  auto& stage = w.create("GameIconStage", &parent);
  stage.transform().setPosition(kStageOrigin);
  stage_.reset(&stage);
  auto& owned = stage.addComponent<OwnedModels>();
  entries_.clear();
  cameras_.clear();
  std::size_t slot = 0;

  // One spot per icon: a holder turned to face the camera, and the camera.
  auto spot = [&](IconKind kind, int id, int form, Framing framing, auto&& dress) {
    auto& place = w.create("Icon", &stage);
    place.transform().setLocalPosition(vec3(static_cast<float>(slot++) * kSpacing, 0.0f, 0.0f));
    auto& holder = w.create("Figure", &place);
    holder.transform().setLocalEulerAngles(vec3(0.0f, 200.0f, 0.0f));
    dress(holder);
    const float distance = framing.extent * 0.62f / std::tan(0.5f * kFov * 3.14159265f / 180.0f);
    auto& camObj = w.create("IconCamera", &place);
    camObj.transform().setLocalPosition(vec3(0.0f, framing.centreY + 0.22f * distance, -distance));
    camObj.transform().lookAt(stage.transform().position() + place.transform().localPosition() +
                              vec3(0.0f, framing.centreY, 0.0f));
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.fov = kFov;
    cam.nearClip = 0.05f;
    cam.farClip = kSpacing * 0.5f;
    cam.cullingMask = 1u << kStageLayer;
    cam.targetClear = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    engine::RenderTargetId target;
    if (rw) {
      target = rw->createRenderTarget(kSide, kSide);
      cam.setTarget(target, rw->renderTargetSize(target));
    }
    entries_.push_back({kind, id, form, target});
    cameras_.emplace_back(&cam);
  };
  auto modelFigure = [&](const engine::Model* m) {
    return [m](engine::GameObject& holder) { holder.addComponent<engine::ModelRenderer>().setModel(m); };
  };
  const engine::Model* none = nullptr;
  auto library = [&](std::string_view name) { return rw ? &rw->models().get(name) : none; };

  // Character skins: the runner in each.
  for (int skin = 0; skin < static_cast<int>(cfg.skinDatas.size()); ++skin)
    spot(IconKind::Skin, skin, 0, {1.05f, 2.25f}, [&](engine::GameObject& holder) {
      auto& figure = engine::spawnModelRig(w, &holder, "runner", "Runner");
      BuildSkinPieces(w, figure);
      ApplySkinLook(figure, skin);
      if (engine::GameObject* cap = figure.findDeep("cap")) cap->setActive(!SkinHidesDefaultCap(skin));
      if (engine::GameObject* visor = figure.findDeep("cap_visor")) visor->setActive(!SkinHidesDefaultCap(skin));
    });
  // Attach items: their look, a little larger than worn.
  for (int item = 0; item < static_cast<int>(cfg.iconItems.size()); ++item)
    spot(IconKind::AttachItem, item, 0, {0.3f, 0.75f},
         [&](engine::GameObject& holder) { BuildAttachLook(w, holder, item); });
  // Pets in every form, and their eggs.
  const PetLookLibrary& looks = PetLookLibrary::Instance();
  for (std::size_t id = 0; id < cfg.petDatas.size(); ++id) {
    const PetSO* pet = cfg.petDatas[id].get();
    if (!pet) continue;
    const int forms = std::max(1, static_cast<int>(pet->pokemonData.size()));
    for (int form = 0; form < forms; ++form) {
      owned.models.push_back(rw ? looks.BuildPetModel(*pet, form, rw->meshes()) : looks.BuildPetModel(*pet, form));
      const engine::Model* m = &owned.models.back();
      spot(IconKind::Pet, static_cast<int>(id), form, framingOf(*m), modelFigure(m));
    }
    owned.models.push_back(rw ? looks.BuildEggModel(*pet, rw->meshes()) : looks.BuildEggModel(*pet));
    const engine::Model* egg = &owned.models.back();
    spot(IconKind::Egg, static_cast<int>(id), 0, framingOf(*egg), modelFigure(egg));
  }
  // Money and keys.
  for (auto [which, name] : {std::pair{CurrencyIcon::Money, "coin"}, std::pair{CurrencyIcon::Key, "key"}}) {
    const engine::Model* m = library(name);
    spot(IconKind::Currency, static_cast<int>(which), 0, m ? framingOf(*m) : Framing{0.4f, 0.8f}, modelFigure(m));
  }
  // What the cart carries.
  for (int t = 0; t < static_cast<int>(EnumCount<CartItemType>()); ++t)
    spot(IconKind::CartItem, t, 0, {0.45f, 1.0f}, [&](engine::GameObject& holder) {
      BuildCartItemLook(w, holder, static_cast<CartItemType>(t), 1.0f);
    });

  stage.setLayer(kStageLayer, true);
  framesLeft_ = kDrawFrames;
  buildMs_ = msSince(started);
  drawStartedAt_ = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  engine::Log::infof("game icons: {} pictures of {} x {} staged in {:.1f} ms", entries_.size(), kSide, kSide, buildMs_);
}

engine::RenderTargetId GameIcons::Icon(IconKind kind, int id, int form) const {
  const Entry* best = nullptr;
  for (const Entry& e : entries_) {
    if (e.kind != kind || e.id != id) continue;
    if (e.form == form) return e.target;
    // Past the last form: the last one.
    if (e.form < form && (!best || e.form > best->form)) best = &e;
  }
  return best ? best->target : engine::RenderTargetId{};
}

void GameIcons::update() {
  if (framesLeft_ <= 0) return;
  using namespace std::chrono;
  const double now = duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  if (--framesLeft_ > 0) return;
  // Drawn: the targets keep their pictures, the stage and its cameras go quiet.
  if (engine::GameObject* s = stage_.get()) s->setActive(false);
  // From the end of the build to here: the frames that drew the pictures, whole.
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
  const engine::RenderTargetId picture = icons ? icons->Icon(kind, id, form) : engine::RenderTargetId{};
  image.renderTarget = picture;
  if (picture.valid()) {
    image.color = engine::Color(1.0f);
    return true;
  }
  image.color = FallbackColor(kind, id);
  return false;
}

}  // namespace petloom
