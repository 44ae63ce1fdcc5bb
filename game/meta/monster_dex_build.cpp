/*
 * Builds the dex screen: a canvas with header, display and scrolling list, and a separate 3D stage
 * whose camera draws into the picture on the display. Each part is put into MonsterDex::Parts as
 * it is made, and dex.Connect comes last because it fills the list and the stage through those
 * parts. The screen is left hidden until Show() activates its root.
 */
#include "game/meta/monster_dex_build.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/layers.h"
#include "engine/render/model_renderer.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/data/game_configs_so.h"
#include "game/meta/key_target.h"
#include "game/meta/monster_dex_entries.h"
#include "game/meta/monster_item_dex.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec3;

// Outline colour shared by the texts of this screen.
constexpr unsigned kInk = 0x3b2a66;
// Far from the level, the land, the icon stage and the pet pictures.
const vec3 kStageOrigin{-3000.0f, -800.0f, 3000.0f};
// Square like the view that shows it, so the picture is not stretched.
constexpr int kTargetSide = 640;
constexpr int kColumns = 5;
// Cell side and spacing; the gap also runs around the outside of the grid.
constexpr float kCell = 176.0f, kGap = 14.0f;

// Two bars turned 45 degrees either way form the cross. The button comes back without a handler,
// and the caller adds it.
engine::Button& closeButton(engine::World& w, GameObject& parent) {
  auto& o = ui::node(w, parent, "HomeButton", {1, 1}, {-100, -120}, {130, 130});
  ui::image(o, ui::hex(0xe85d75), 65, true);
  for (float angle : {45.0f, -45.0f}) {
    auto& bar = ui::node(w, o, "Bar", {0.5f, 0.5f}, {0, 0}, {84, 20});
    ui::image(bar, ui::hex(0xffffff), 10);
    bar.transform().setLocalEulerAngles(vec3(0, 0, angle));
  }
  MarkBackKey(o);
  return o.addComponent<engine::Button>();
}

// A small padlock in the corner of an entry.
GameObject& lockMarker(engine::World& w, GameObject& cell) {
  // The order of the pieces matters: the hole covers the middle of the shackle, and the body
  // covers the lower part of both.
  auto& lock = ui::node(w, cell, "Lock", {1, 1}, {-34, -34}, {50, 56});
  ui::image(ui::node(w, lock, "Shackle", {0.5f, 0.7f}, {0, 0}, {30, 30}), ui::hex(0x8a8fa8), 15);
  ui::image(ui::node(w, lock, "ShackleHole", {0.5f, 0.68f}, {0, 0}, {16, 18}), ui::hex(0x50557a), 8);
  ui::image(ui::node(w, lock, "LockBody", {0.5f, 0.35f}, {0, 0}, {44, 32}), ui::hex(0xffd166), 6);
  ui::image(ui::node(w, lock, "KeyHole", {0.5f, 0.35f}, {0, 0}, {8, 14}), ui::hex(0x8a5a00), 4);
  return lock;
}

// Places entry e in the grid, measured from the content's top left corner. Entry 7 is column 2,
// row 1: x = 14 + 2 x 190 + 88 = 482 and y = -(14 + 190 + 88) = -292. The content is 964 wide, so
// column 2 sits on its middle line.
MonsterItemDex& entryCell(engine::World& w, GameObject& content, int e, DexScroll& scroll) {
  const int col = e % kColumns, row = e / kColumns;
  auto& cell = ui::node(w, content, "Entry" + std::to_string(e), {0, 1},
                        {kGap + col * (kCell + kGap) + kCell / 2, -(kGap + row * (kCell + kGap) + kCell / 2)},
                        {kCell, kCell});
  // The entry first, then its button: a drag over the cell makes the release no tap.
  auto& item = cell.addComponent<MonsterItemDex>();
  ui::image(cell, ui::hex(0xffffff), 26, true);
  auto& tile = ui::fill(w, cell, "Tile", 8);
  ui::image(tile, ui::hex(0xeaf6ff), 20);
  MonsterItemDex::Parts p;
  p.icon = &ui::image(ui::node(w, cell, "Icon", {0.5f, 0.58f}, {0, 0}, {kCell - 46, kCell - 46}), ui::hex(0xffffff));
  p.name = &ui::text(ui::node(w, cell, "Name", {0.5f, 0}, {0, 24}, {kCell - 12, 40}), "", 28, ui::hex(0xffffff), 3,
                     ui::hex(kInk));
  p.unlock = &lockMarker(w, cell);
  p.btn = &cell.addComponent<engine::Button>();
  // The one scroll of the list, shared by its cells.
  p.scroll = &scroll;
  item.Connect(p);
  return item;
}

}  // namespace

// Returns the dex hidden but fully built, so the cost of the cells and models is paid here and not
// at the first Show().
MonsterDex& BuildMonsterDexScreen(engine::World& w, GameObject* parent, MonsterDexOptions options) {
  // Connect asks for the layer again and gets the same number, so the camera's mask below matches
  // the models.
  const int layer = MonsterDex::Layer();
  auto& canvas = ui::canvas(w, "MonsterDexHUD", options.sortingOrder, parent);
  auto& root = ui::fill(w, canvas, "MonsterDex");
  auto& dex = root.addComponent<MonsterDex>();
  ui::image(root, ui::hex(0x9fd8c9), 0, true);  // swallows touches meant for the world behind

  MonsterDex::Parts p;
  p.mainLight = options.mainLight;
  auto& header = ui::node(w, root, "Header", {0.5f, 1}, {0, -120}, {800, 160});
  ui::captioned(ui::text(header, "", 96, ui::hex(0xffffff), 7, ui::hex(kInk)), "dex_title");
  engine::Ref<MonsterDex> self(&dex);
  // The dex hides before onBack runs, so the callback finds the screen already closed. The handle
  // covers a dex that has been destroyed.
  closeButton(w, root).onClick.add([self, back = options.onBack] {
    if (auto* d = self.get()) d->Hide();
    if (back) back();
  });

  // The display: the stage's picture, the silhouette in its place for a locked form,
  // and the name under it.
  auto& display = ui::node(w, root, "Display", {0.5f, 1}, {0, -590}, {900, 700});
  ui::image(display, ui::hex(0x5fb3a1), 50);
  ui::image(ui::node(w, display, "Glow", {0.5f, 0.56f}, {0, 0}, {560, 560}), ui::hex(0xd8f3ea, 0.55f), 280);
  auto& view = ui::node(w, display, "View", {0.5f, 0.56f}, {0, 0}, {600, 600});
  // Gets its render target further down; without a render world it stays a plain white image.
  engine::Image& picture = ui::image(view, ui::hex(0xffffff));
  // Centred on the same point as the view, so the silhouette appears where the model would stand.
  auto& demo = ui::node(w, display, "Silhouette", {0.5f, 0.56f}, {0, 0}, {420, 420});
  p.demoImg = &ui::image(demo, ui::hex(0x000000));
  auto& plate = ui::node(w, display, "NamePlate", {0.5f, 0}, {0, 70}, {520, 100});
  ui::image(plate, ui::hex(0x000000, 0.25f), 50);
  p.name = &ui::text(plate, "", 64, ui::hex(0xffffff), 5, ui::hex(kInk));

  // The list: a masked viewport scrolled by dragging, the entries in rows of five.
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  const int count = static_cast<int>(MonsterDexEntries(cfg).size());
  // Rounds up: 12 entries give (12 + 4) / 5 = 3 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  const float width = kColumns * kCell + (kColumns + 1) * kGap;
  // Three rows make 3 x 190 + 14 = 584, which fits the 660 high viewport; four make 774 and need
  // scrolling.
  const float contentHeight = rows * (kCell + kGap) + kGap;
  // The extra 40 is the viewport's inset of 20 on either side, which leaves it exactly as wide as
  // the content.
  auto& board = ui::node(w, root, "Board", {0.5f, 0}, {0, 270 + 330}, {width + 40, 700});
  ui::image(board, ui::hex(0x4f9c8c), 40);
  auto& viewport = ui::fill(w, board, "Viewport", 20);
  ui::image(viewport, ui::hex(0x000000, 0.0f), 0, true);  // catches drags between the entries
  viewport.addComponent<engine::RectMask>();
  auto& scroll = viewport.addComponent<DexScroll>();
  auto& content = ui::node(w, viewport, "Content", {0.5f, 1}, {0, 0}, {width, contentHeight});
  // With pivot and anchor both at the top centre, the content hangs from the viewport's upper edge
  // and grows downwards.
  content.getComponent<engine::RectNode>()->pivot = vec2(0.5f, 1.0f);
  scroll.Connect(content, contentHeight);
  p.monsterDex = &content;
  DexScroll* scrollPtr = &scroll;
  // Called just while Connect runs and not kept by it, so holding the world by reference is
  // enough.
  p.item = [&w, scrollPtr](GameObject& c, int e) -> MonsterItemDex& { return entryCell(w, c, e, *scrollPtr); };

  // The stage: a stand under the spawn point, the camera in front of it; all of it
  // faces the main light with the spawn point, so the camera sees the lit side.
  auto& stage = w.create("MonsterDexStage", parent);
  stage.transform().setPosition(kStageOrigin);
  // Parent of the stand, the effect, the camera and the models. Turning it towards the light keeps
  // the camera in front, while a model turns by its own local rotation.
  auto& spawn = w.create("SpawnPoint", &stage);
  p.spawnPoint = &spawn;
  engine::spawnPrimitive(w, &spawn, "Stand", "cylinder", vec3(0, -0.08f, 0), vec3(2.0f, 0.16f, 2.0f),
                         ui::hex(0xf3e6c8));
  engine::spawnPrimitive(w, &spawn, "StandRim", "cylinder", vec3(0, -0.2f, 0), vec3(2.2f, 0.1f, 2.2f),
                         ui::hex(0xc9a66b));
  auto& fxObj = w.create("UnlockEffect", &spawn);
  fxObj.transform().setLocalPosition(vec3(0, 0.8f, 0));
  auto& fx = fxObj.addComponent<engine::ParticleEffect>(std::string("sparks"));
  // The stage is switched on with each opening of the screen, and the effect must not play then;
  // UnlockMonster starts it with restart().
  fx.setPlayOnEnable(false);
  p.unlockEffect = &fx;
  auto& camObj = w.create("MonsterDexCamera", &spawn);
  // In front of the spawn point and turned back to it. Tilted down by 14 degrees, the view drops
  // about 0.95 over the distance of 3.8, so it meets the model's axis about 0.55 above the stand.
  // At that distance the 34 degree view covers roughly 2.4 units of height.
  camObj.transform().setLocalPosition(vec3(0.0f, 1.5f, 3.8f));
  camObj.transform().setLocalEulerAngles(vec3(14.0f, 180.0f, 0.0f));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.fov = 34.0f;
  cam.nearClip = 0.1f;
  cam.farClip = 20.0f;
  // Leaves out the rest of the world, even where it comes within the 20 unit range.
  cam.cullingMask = engine::Layers::bit(layer);
  // Transparent, so the panel and its glow show around the model.
  cam.targetClear = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  if (engine::RenderWorld* rw = engine::RenderWorld::current()) {
    const engine::RenderTargetId target = rw->createRenderTarget(kTargetSide, kTargetSide);
    // Uses the size the render world reports for the target, not the constant asked for.
    cam.setTarget(target, rw->renderTargetSize(target));
    picture.renderTarget = target;
  }
  p.stage = &stage;

  // The content node and spawn point must exist by now, as cells and models are created under
  // them.
  dex.Connect(std::move(p));
  // Connect has already switched the stage off. The next Show() enables the dex, which aims the
  // stage, refreshes the entries and selects the first.
  root.setActive(false);
  return dex;
}

}  // namespace petloom
