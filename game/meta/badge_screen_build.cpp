/*
 * Builds the badge screen in two halves that share one render target: a 3D stage whose camera
 * draws the badges, and a canvas panel whose image shows that picture. The stage comes first,
 * because the panel needs the target and the controller needs the badges, the show point and the
 * effects. At the end both halves are switched off and their parts go to BadgesController, which
 * from then on turns them on and off together.
 */
#include "game/meta/badge_screen_build.h"

#include <algorithm>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/badges.h"
#include "game/meta/badges_controller.h"
#include "game/meta/key_target.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec3;

// Far from the level, the arena and the picture stages of the other screens.
const vec3 kStageOrigin{3000.0f, -400.0f, -3000.0f};
// The set's light travels towards -Z: the camera stands on +Z looking back, the badges face it.
constexpr float kCameraZ = 7.0f;
constexpr float kShowZ = 3.0f;
constexpr int kColumns = 4;
constexpr float kColumnStep = 1.25f;
constexpr float kRowStep = 1.35f;

// Gives the set's render target back when the set goes.
class BadgeViewTarget : public engine::Component {
 public:
  engine::RenderTargetId target;
  void onDestroy() override {
    // The render world may already be gone when the canvas is destroyed, and the target may never
    // have been created; in both cases there is nothing to give back.
    if (engine::RenderWorld* rw = engine::RenderWorld::current(); rw && target.valid()) rw->releaseRenderTarget(target);
    target = {};
  }
};

engine::Button& buttonOn(GameObject& o) { return o.addComponent<engine::Button>(); }

engine::Text& label(engine::World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                    float fontSize, unsigned rgb) {
  return ui::text(ui::node(w, parent, name, anchor, pos, size), "", fontSize, ui::hex(rgb), 3, ui::hex(0x5a3415));
}

}  // namespace

BadgesController& BuildBadgeScreen(engine::World& w, engine::GameObject& uiParent, const BadgeScreenOptions& options) {
  const std::vector<BadgeLook>& looks = options.badges ? *options.badges : ShippedBadgeList();

  // The 3D set: the badges in rows facing the camera, the show point before them.
  auto& stage = w.create("BadgeStage", options.worldParent);
  stage.transform().setPosition(kStageOrigin);
  auto& badgesParent = w.create("Badges", &stage);
  std::vector<Badges*> badges;
  const int n = static_cast<int>(looks.size());
  // Rounds up, so a part-filled row counts: 10 badges give (10 + 3) / 4 = 3 rows, and an empty
  // list gives none.
  const int rows = (n + kColumns - 1) / kColumns;
  for (int i = 0; i < n; ++i) {
    const int row = i / kColumns;
    // How many badges this row really holds, so that a short last row is centred too: with 10
    // badges, row 2 holds 10 - 8 = 2.
    const int inRow = std::min(kColumns, n - row * kColumns);
    // Seen from +Z, world -X is the picture's right: badge 0 comes first on the left.
    const float x = (0.5f * static_cast<float>(inRow - 1) - static_cast<float>(i % kColumns)) * kColumnStep;
    // Row 0 is the top one: three rows stand at 1.35, 0 and -1.35.
    const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * kRowStep;
    auto& b = w.create("Badge " + std::to_string(i), &badgesParent);
    b.transform().setLocalPosition(vec3(x, y, 0.0f));
    // The figure faces -Z and the camera stands on +Z, so the figure is turned half round. The
    // turn sits on the figure and not on the badge, because the controller resets the badge's own
    // angles to zero.
    BuildBadgeFigure(w, b, looks[static_cast<std::size_t>(i)]).transform().setLocalEulerAngles(vec3(0, 180, 0));
    Badges& badge = b.addComponent<Badges>();
    // Has to follow BuildBadgeFigure, since it collects the renderers found under the badge at
    // that moment.
    badge.TakeMaterial();
    badges.push_back(&badge);
  }
  auto& showPoint = w.create("ShowPoint", &stage);
  showPoint.transform().setLocalPosition(vec3(0.0f, 0.0f, kShowZ));
  auto& effect = showPoint.addComponent<engine::ParticleEffect>("confetti");
  effect.setPlayOnEnable(false);

  auto& camObj = w.create("BadgeStageCamera", &stage);
  camObj.transform().setLocalPosition(vec3(0.0f, 0.0f, kCameraZ));
  camObj.transform().setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.fov = 40.0f;
  cam.nearClip = 0.1f;
  cam.farClip = 20.0f;
  // The camera draws this one layer only; the stage is put on it further down.
  cam.cullingMask = 1u << kBadgeStageLayer;
  cam.targetClear = ui::hex(0x3b2a66);
  // On the canvas that holds the screen, which stays active while the screen and its set come and go.
  auto& viewTarget = uiParent.addComponent<BadgeViewTarget>();
  // Without a render world the target stays unset and the picture has nothing to show, but the
  // rest of the screen is still built and works.
  if (engine::RenderWorld* rw = engine::RenderWorld::current()) {
    viewTarget.target = rw->createRenderTarget(kBadgeViewSide, kBadgeViewSide);
    cam.setTarget(viewTarget.target, rw->renderTargetSize(viewTarget.target));
  }

  GameObject* spawn = nullptr;
  if (options.awardSpot) {
    spawn = &w.create("BadgeSpawnPos", options.awardSpot);
  } else {
    spawn = &w.create("BadgeSpawnPos", &stage);
    // One unit below the show point's height, because the controller places the award copy one
    // unit above the spawn: -1 + 1 = 0 puts it at the middle of the picture.
    spawn->transform().setLocalPosition(vec3(0.0f, -1.0f, kShowZ));
  }
  auto& spawnFx = w.create("AwardEffect", spawn);
  // The same offset the controller gives the award copy, so the sparks burst where the copy turns.
  spawnFx.transform().setLocalPosition(vec3(0.0f, 1.0f, 0.0f));
  auto& badgeEffect = spawnFx.addComponent<engine::ParticleEffect>("sparks");
  badgeEffect.setPlayOnEnable(false);
  // Comes after the stage's objects are created, so they are there to receive the layer. A spawn
  // under awardSpot is not part of the stage and keeps its own layer, which the controller hands
  // on to the award copy.
  stage.setLayer(kBadgeStageLayer, true);

  // The interface: a blocker for the whole ceremony, the panel with the set's picture.
  auto& root = ui::fill(w, uiParent, "BadgeScreen");
  // Fully transparent, yet it covers the canvas: while the panel is hidden during an award, this
  // image still stands in front of what lies behind.
  ui::image(root, ui::hex(0x000000, 0.0f), 0, true);
  auto& uiPanel = ui::fill(w, root, "Panel");
  ui::image(uiPanel, ui::hex(0x000000, 0.6f), 0, true);
  auto& sheet = ui::node(w, uiPanel, "Sheet", vec2(0.5f), vec2(0, 20), vec2(1000, 1460));
  ui::image(sheet, ui::hex(0xfbe9cf), 56, true);
  ui::captioned(label(w, sheet, "Title", vec2(0.5f, 1.0f), vec2(0, -90), vec2(760, 110), 70, 0xffffff), "badges_title");
  auto& view = ui::node(w, sheet, "BadgeView", vec2(0.5f), vec2(0, 60), vec2(900, 900));
  auto& viewImage = ui::image(view, ui::hex(0xffffff), 40);
  // The same target the stage camera draws into; this link is what brings the 3D set into the
  // panel.
  viewImage.renderTarget = viewTarget.target;
  engine::Text& progress =
      label(w, sheet, "Progress", vec2(0.5f, 0.0f), vec2(0, 330), vec2(600, 110), 76, 0xffd43b);

  auto& challengeObj = ui::node(w, sheet, "ChallengeButton", vec2(0.5f, 0.0f), vec2(0, 160), vec2(520, 150));
  ui::image(challengeObj, ui::hex(0xe8590c), 60, true);
  ui::captioned(ui::text(ui::fill(w, challengeObj, "Label"), "", 58, ui::hex(0xffffff), 3, ui::hex(0x7a2a0a)),
                "badges_challenge");
  engine::Button& challenge = buttonOn(challengeObj);

  auto& closeObj = ui::node(w, sheet, "CloseButton", vec2(1.0f, 1.0f), vec2(-80, -80), vec2(120, 120));
  ui::image(closeObj, ui::hex(0xe23b3b), 60, true);
  ui::text(ui::fill(w, closeObj, "Label"), "X", 60, ui::hex(0xffffff), 2, ui::hex(0x7a1a1a));
  engine::Button& close = buttonOn(closeObj);
  MarkBackKey(closeObj);

  auto& notice = ui::node(w, uiPanel, "CollectBadgeNotice", vec2(0.5f), vec2(0, 0), vec2(860, 460));
  ui::image(notice, ui::hex(0x2b2140, 0.95f), 48, true);
  auto& noticeText = ui::text(ui::node(w, notice, "Text", vec2(0.5f), vec2(0, 60), vec2(760, 260)), "", 54,
                              ui::hex(0xffffff), 2, ui::hex(0x000000));
  noticeText.wrap = true;
  ui::captioned(noticeText, "badges_collect_all");
  auto& ok = ui::node(w, notice, "Ok", vec2(0.5f, 0.0f), vec2(0, 90), vec2(300, 110));
  // A picture only, with no button of its own; the tap belongs to the notice around it.
  ui::image(ok, ui::hex(0x3fb950), 50, false);
  ui::captioned(ui::text(ui::fill(w, ok, "Label"), "", 54, ui::hex(0xffffff), 2, ui::hex(0x14532d)), "land_ok");
  buttonOn(notice);  // a tap anywhere on the notice hides it

  auto& controller = root.addComponent<BadgesController>();
  // Both are switched off before Init, so Init finds the screen inactive and leaves the stage off.
  // Any onEnable before Init returns early, as the controller has no parts yet.
  root.setActive(false);
  stage.setActive(false);
  // The figure builder outlives this call, while a list passed in the options may not, so it keeps
  // its own copy. It holds the world by reference, so the world has to outlive the controller.
  const std::vector<BadgeLook> copyLooks = looks;
  controller.Init(BadgesController::Parts{
      badges, showPoint, challenge, progress, effect, notice, uiPanel, *spawn, badgeEffect, close, badgesParent, stage,
      [&w, copyLooks](GameObject& parent, int id) -> GameObject& {
        GameObject& fig = BuildBadgeFigure(w, parent, copyLooks[static_cast<std::size_t>(id)]);
        return fig;
      }});
  return controller;
}

}  // namespace petloom
