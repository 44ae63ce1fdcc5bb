/*
 * Builds four demo scenes that show skins, attach items and icons without a running game. The
 * runner line-up and both skin-screen scenes first install a sample player, whose in-memory store
 * takes the place of the current preferences until its component is destroyed. The two screen
 * scenes share one builder and differ in the tab they end on. The icon sheet lays out its cells
 * from a table of icon kinds, after the icon component has been built.
 */
#include "game/scenes/skins_demo_scene.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/render/model_renderer.h"
#include "engine/render/model_rig.h"
#include "engine/scene/game_object.h"
#include "engine/storage/memory_prefs.h"
#include "engine/ui/image.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/meta/game_icons.h"
#include "game/meta/skin_select_panel.h"
#include "game/runner/runner_skin_look.h"
#include "game/runner/runner_templates.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using namespace engine;

// The sample player of the demos, in memory for as long as the scene lives.
class SamplePlayer : public Component {
 public:
  // Must run before anything reads or writes preferences: the store is swapped in first, so the
  // unlocks and selections below land in memory.
  void Begin() {
    setPrefs(&store_);
    // The size check skips skins the config doesn't have: with six entries, skin 8 is left out and
    // the other four are still unlocked.
    for (int skin : {0, 2, 3, 5, 8})
      if (const auto& cfg = GameConfigsSO::Instance(); skin < static_cast<int>(cfg.skinDatas.size()))
        cfg.skinDatas[static_cast<std::size_t>(skin)]->skinData.SetIsUnlocked(true);
    // Skin 3 is one of those unlocked above, so the current skin is also an owned one.
    PreferencesManager::SetCurrentSkin(3);
    for (int item = 0; item <= 6; ++item) PreferencesManager::SetSkinCollected(item, true);
    for (int item : {0, 1, 3}) PreferencesManager::SetSkinUnlock(item, false);
    PreferencesManager::SetCurrentAttachSkin(1);
  }
  // The store is a member of this component, so the global pointer has to be cleared before it
  // dies with it.
  void onDestroy() override { setPrefs(nullptr); }

 private:
  MemoryPrefs store_;
};

void sample(World& w) { w.create("SamplePlayer").addComponent<SamplePlayer>().Begin(); }

// Call this before showing icons or building a panel that uses them; GameIcons::Show is called on
// the class, so callers may ignore the returned reference.
GameIcons& icons(World& w) {
  auto& o = w.create("GameIcons");
  auto& icons = o.addComponent<GameIcons>();
  icons.Build(w, o, GameConfigsSO::Instance());
  return icons;
}

void camera(World& w, vec3 at, vec3 lookAt, float fov) {
  auto& camObj = w.create("Main Camera");
  camObj.transform().setPosition(at);
  camObj.transform().lookAt(lookAt);
  auto& cam = camObj.addComponent<Camera>();
  cam.isMain = true;
  cam.fov = fov;
}

// The sample player comes first and the icons before the panel, so the panel is built with both in
// place. It opens with Show, and the items variant then switches tab through OnSelect_Skin.
void screenDemo(World& w, bool items) {
  sample(w);
  spawnPrimitive(w, nullptr, "Meadow", "plane", vec3(0, 0, 0), vec3(60, 1, 60), ui::hex(0x9be07a));
  camera(w, vec3(0, 6, -8), vec3(0, 0, 2), 50.0f);
  icons(w);
  SkinSelectPanel& panel = BuildSkinSelectPanel(w, nullptr, GameConfigsSO::Instance());
  panel.Show();
  if (items) panel.OnSelect_Skin();
}

}  // namespace

void buildSkinsDemoScene(World& w, const Scene&) {
  sample(w);
  auto& stage = w.create("Stage");
  spawnPrimitive(w, &stage, "Ground", "plane", vec3(0, 0, 0), vec3(60, 1, 60), ui::hex(0x9be07a));
  // Comes before the loop, which spawns its figures by the template name "runner".
  RegisterRunnerTemplates();
  // Two rows of five, facing the camera (which looks back along -Z).
  for (int skin = 0; skin < kRunnerSkinLookCount; ++skin) {
    // Column 2 sits at x = 0 and columns run from +x to -x. Skin 7 gives col 2, row 1, so x = 0
    // and z = 2.4; skin 0 gives x = 2.6, z = 0.
    const int col = skin % 5, row = skin / 5;
    auto& spot = w.create("Runner_" + std::string(RunnerSkinLookName(skin)), &stage);
    spot.transform().setLocalPosition(vec3((2 - col) * 1.3f, 0, row * 2.4f));
    spot.transform().setLocalEulerAngles(vec3(0, 180, 0));
    auto& figure = spawnModelRig(w, &spot, "runner", "Figure");
    BuildSkinPieces(w, figure);
    ApplySkinLook(figure, skin);
    GameObject* cap = figure.findDeep("cap");
    GameObject* visor = figure.findDeep("cap_visor");
    // The skin decides first; a worn item below can only turn the cap off, never back on.
    bool capOn = !SkinHidesDefaultCap(skin);
    // Every third runner wears an attach item in place of its cap.
    if (GameObject* head = figure.findDeep("Head"); head && skin % 3 == 2) {
      // Parented to the head, so the item follows it, raised by 0.2. The skin index doubles as the
      // item id, which gives items 2, 5 and 8 among ten skins.
      auto& holder = w.create("Worn", head);
      holder.transform().setLocalPosition(vec3(0, 0.2f, 0));
      BuildAttachLook(w, holder, skin);
      capOn = false;
    }
    // Cap and visor are separate objects and are switched together; either may be missing from the
    // rig.
    if (cap) cap->setActive(capOn);
    if (visor) visor->setActive(capOn);
  }
  camera(w, vec3(0, 6.5f, -21.0f), vec3(0, 1.0f, 1.2f), 36.0f);
  auto& canvas = ui::canvas(w, "DemoHUD", 10);
  auto& banner = ui::node(w, canvas, "Banner", {0.5f, 1.0f}, {0, -90}, {760, 120});
  ui::image(banner, ui::hex(0xffffff, 0.85f), 60);
  ui::captioned(ui::text(ui::fill(w, banner, "Title"), "", 60, ui::hex(0x4a3470)), "skins_title");
}

void buildSkinScreenDemoScene(World& w, const Scene&) { screenDemo(w, false); }
void buildSkinItemsDemoScene(World& w, const Scene&) { screenDemo(w, true); }

void buildIconsDemoScene(World& w, const Scene&) {
  camera(w, vec3(0, 6, -8), vec3(0, 0, 2), 50.0f);
  const auto& cfg = GameConfigsSO::Instance();
  icons(w);
  auto& canvas = ui::canvas(w, "IconSheet", 10);
  auto& back = ui::fill(w, canvas, "Back");
  ui::image(back, ui::hex(0xfbe9cf));
  struct Row {
    IconKind kind;
    int count;
    int forms;
  };
  int pets = static_cast<int>(cfg.petDatas.size());
  // Each row is a kind, its number of ids and the forms per id; pets take three cells each, while
  // eggs reuse the pet count with one.
  const Row rows[] = {{IconKind::Skin, static_cast<int>(cfg.skinDatas.size()), 1},
                      {IconKind::AttachItem, static_cast<int>(cfg.iconItems.size()), 1},
                      {IconKind::Pet, pets, 3},
                      {IconKind::Egg, pets, 1},
                      {IconKind::Currency, 2, 1},
                      {IconKind::CartItem, 5, 1}};
  constexpr int kPerLine = 14;
  constexpr float kCell = 74.0f;
  int place = 0;
  for (const Row& r : rows) {
    for (int id = 0; id < r.count; ++id)
      for (int form = 0; form < r.forms; ++form, ++place) {
        auto& cell = ui::node(w, canvas, "Icon", {0.0f, 1.0f},
                              {40 + kCell * 0.5f + (place % kPerLine) * kCell, -60 - (place / kPerLine) * kCell},
                              {kCell - 4, kCell - 4});
        GameIcons::Show(ui::image(cell, ui::hex(0xffffff), 10), r.kind, id, form);
      }
    // Rounds up to a multiple of 14: 10 becomes 14, while 14 stays 14, so a full line adds no
    // blank one. A kind with no entries takes no line.
    place = (place + kPerLine - 1) / kPerLine * kPerLine;  // each kind starts a line
  }
}

}  // namespace petloom
