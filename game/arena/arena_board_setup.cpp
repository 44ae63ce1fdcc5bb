/*
 * Assembles the arena board in one call: floor, slots, fighter pool, card palette, start button,
 * hints and the controller that runs them. The helpers build one slot, lock display or card each
 * and return a reference that BuildArenaBoard wires onward. The board's root goes inactive before
 * the drag controller, slots, palette and arena controller are added, they receive their parts
 * through Bind, and the root is switched on after the last Bind. One fighter factory serves both
 * the pool and the enemy slots, and one drag controller is shared by the player slots and the
 * palette.
 */
#include "game/arena/arena_board_setup.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/nav/nav_floor.h"
#include "engine/render/model_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/recycle_list.h"
#include "engine/ui/rect_node.h"
#include "game/arena/arena_fighter_template.h"
#include "game/arena/arena_layers.h"
#include "game/arena/arena_stored_slots_check.h"
#include "game/arena/auto_arena_controller.h"
#include "game/arena/drag_and_drop_controller.h"
#include "game/arena/enemy_auto_pet_fight_slot.h"
#include "game/arena/player_auto_pet_fight_slot.h"
#include "game/arena/player_auto_pet_pool.h"
#include "game/arena/player_select_auto_monster_ui.h"
#include "game/arena/select_auto_pet_fight_palette_ui.h"
#include "game/arena/slot_controller.h"
#include "game/arena/tut5_controller.h"
#include "game/audio/audio_auto_arena_controller.h"
#include "game/audio/audio_scene_setup.h"
#include "game/core/advanced_observer.h"
#include "game/data/game_configs_so.h"
#include "game/meta/info_panel.h"
#include "game/meta/key_target.h"
#include "game/scenes/ui_build.h"

namespace petloom {

using engine::vec2;
using engine::vec3;

namespace {

// Player slots stand more than twice the drop reach (3.0 on x and z) apart, so a
// fighter dropped over a slot is never taken by a neighbour earlier in the array.
constexpr float kSlotSpacing = 6.2f;
constexpr float kPreviewStageX = 2000.0f;  // the cards' preview stages stand far off the board

// Columns come from i % 3 and rows from i / 3. Slot 4 is column 1, row 1: x = (1 - 1) * 6.2 = 0
// and z = -3.2 - 6.2 = -9.4. A seventh record would land at z = -15.6, past the ground's edge at
// -15, so a third row needs a deeper floor.
vec3 PlayerSlotPosition(int i) { return vec3((i % 3 - 1) * kSlotSpacing, 0.0f, -3.2f - (i / 3) * kSlotSpacing); }
// Enemies take the positive z side in tighter rows. Slot 8, the last of the nine, is column 2, row
// 2: x = 4, z = 3 + 2 * 3.4 = 9.8.
vec3 EnemySlotPosition(int i) { return vec3((i % 3 - 1) * 4.0f, 0.0f, 3.0f + (i / 3) * 3.4f); }

engine::Text& WorldLabel(engine::World& w, engine::GameObject& panel, const char* name, vec2 pos, float size) {
  auto& n = ui::node(w, panel, name, {0.5f, 0.5f}, pos, {300, 70});
  return ui::text(n, "", size, ui::hex(0xffffff), 4, ui::hex(0x2b2235));
}

// A locked display: a lid over the slot and a pressable price or advert counter.
engine::GameObject& LockDisplay(engine::World& w, engine::GameObject& slot, const char* name, unsigned color,
                                engine::Text*& label, std::function<void()> onPress) {
  auto& root = w.create(name, &slot);
  engine::spawnPrimitive(w, &root, "Lid", "box", vec3(0, 0.12f, 0), vec3(2.4f, 0.2f, 2.4f), ui::hex(0x5d5470));
  auto& panel = ui::worldPanel(w, root, "Price", vec2(300.0f, 110.0f), 0.009f, 2);
  panel.transform().setLocalPosition(vec3(0.0f, 0.9f, 0.0f));
  auto& button = ui::node(w, panel, "Button", {0.5f, 0.5f}, {0, 0}, {290, 100});
  ui::image(button, ui::hex(color), 30, true);
  button.addComponent<engine::Button>(std::move(onPress));
  // The text goes back through the out parameter. PlayerSlot passes fields of its Parts here, so
  // both lock displays must be built before Parts is moved into Bind.
  label = &WorldLabel(w, button, "Text", {0, 0}, 46);
  return root;
}

// Builds slot i around its record. The slot component is added before the lock displays because
// their press handlers hold it by reference, and Bind comes last, once the displays it receives
// exist.
PlayerAutoPetFightSlot& PlayerSlot(engine::World& w, engine::GameObject& board, int i,
                                   std::shared_ptr<const SlotSO> so, DragAndDropController& drag) {
  auto& obj = w.create("PlayerSlot" + std::to_string(i), &board);
  obj.transform().setLocalPosition(PlayerSlotPosition(i));
  auto& slot = obj.addComponent<PlayerAutoPetFightSlot>();
  PlayerAutoPetFightSlot::Parts parts;
  parts.dragAndDropController = &drag;
  parts.slotSO = std::move(so);
  parts.unlockDisplay = &engine::spawnPrimitive(w, &obj, "Open", "cylinder", vec3(0, 0.03f, 0),
                                                vec3(2.4f, 0.06f, 2.4f), ui::hex(0x7fc8f8));
  parts.highlight = &engine::spawnPrimitive(w, &obj, "Highlight", "torus", vec3(0, 0.08f, 0), vec3(2.8f, 0.3f, 2.8f),
                                            ui::hex(0xffe066));
  parts.lockCoinDisplay = &LockDisplay(w, obj, "LockCoin", 0xf7b32b, parts.coinText, [&slot] { slot.OnUnlockSlotWithCoin(); });
  parts.lockAdsDisplay = &LockDisplay(w, obj, "LockAds", 0x8e6bf2, parts.adsText, [&slot] { slot.OnUnlockSlotsWithAds(); });
  slot.Bind(std::move(parts));
  return slot;
}

// One palette card: its frame, the preview picture and numbers, and a preview stage of
// its own (camera and fighter stand) far off the board.
engine::GameObject& Card(engine::World& w, engine::GameObject* parent, engine::GameObject& stages, int& cardCount) {
  auto& card = w.create("Card", parent);
  card.addComponent<engine::RectNode>();
  ui::image(card, ui::hex(0xfff4dc, 0.95f), 28, true);
  auto& picture = ui::node(w, card, "Preview", {0.0f, 0.5f}, {120, 0}, {200, 200});
  auto& image = ui::image(picture, ui::hex(0xffffff), 20);
  auto& info = ui::node(w, card, "InfoPanel", {0.5f, 0.5f}, {110, 0}, {460, 180});
  auto& infoInner = ui::fill(w, info, "Numbers");
  auto& health = ui::text(ui::node(w, infoInner, "Health", {0.5f, 0.7f}, {0, 0}, {440, 70}), "", 52, ui::hex(0x3b2f5c));
  auto& atk = ui::text(ui::node(w, infoInner, "Atk", {0.5f, 0.3f}, {0, 0}, {440, 70}), "", 52, ui::hex(0xc0392b));
  auto& panel = info.addComponent<InfoPanel>();
  panel.Connect({&health, &atk});

  // Takes the next stage number and advances the shared count, so two cards never get the same
  // stage. The third card has n = 2 and stands at x = 2000 + 40 * 2 = 2080, 40 away from its
  // neighbours.
  const int n = cardCount++;
  auto& stage = w.create("PreviewStage" + std::to_string(n), &stages);
  stage.transform().setPosition(vec3(kPreviewStageX + 40.0f * static_cast<float>(n), 0.0f, 0.0f));
  auto& holder = w.create("ThreeDHolder", &stage);
  auto& camObj = w.create("PreviewCamera", &stage);
  camObj.transform().setLocalPosition(vec3(0.0f, 1.4f, -3.6f));
  // lookAt is given a world point computed from the stage's position, so the stage has to be in
  // its final place before this.
  camObj.transform().lookAt(stage.transform().position() + vec3(0.0f, 0.7f, 0.0f));
  auto& cam = camObj.addComponent<engine::Camera>();
  cam.fov = 40.0f;
  // The mask holds the card layer's bit alone, so a fighter still on the 3D layer does not show in
  // the card's picture.
  cam.cullingMask = 1u << kAutoMonsterLayerUI;
  cam.targetClear = ui::hex(0xbfe3ff);
  auto& ui = card.addComponent<PlayerSelectAutoMonsterUI>();
  ui.Bind({&holder, &cam, &image, &panel});
  return card;
}

}  // namespace

// The returned pointers refer to components living under the new root and own nothing. When
// options.uiParent is given, the palette, start button and hints hang under that canvas instead of
// the root, so hiding or removing the root does not take them along.
ArenaBoard BuildArenaBoard(engine::World& w, engine::GameObject& parent, const ArenaBoardOptions& options) {
  ArenaBoard out;
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  auto& root = w.create("ArenaBoard", &parent);

  auto& floor = w.create("ArenaFloor", &root);
  auto& nav = floor.addComponent<engine::NavFloor>();
  // The walkable rectangle and the drawn ground use the same 19 by 30. Change them together, or
  // the area fighters can walk on no longer matches the visible floor.
  nav.setRectangle(19.0f, 30.0f);
  engine::spawnPrimitive(w, &floor, "Ground", "box", vec3(0, -0.1f, 0), vec3(19.0f, 0.2f, 30.0f), ui::hex(0xe9c98b));
  engine::spawnPrimitive(w, &floor, "MidLine", "box", vec3(0, 0.01f, 0.2f), vec3(18.5f, 0.02f, 0.15f),
                         ui::hex(0xffffff, 0.8f));

  auto& enemyHolder = w.create("EnemyMonstersHolder", &root);
  auto& poolObj = w.create("PlayerAutoPetPool", &root);
  auto& pool = poolObj.addComponent<PlayerAutoPetPool>();
  auto& dragObj = w.create("DragAndDrop", &root);
  auto& dragHolder = w.create("DragHolder", &root);
  auto& stages = w.create("PreviewStages", &root);

  // Holds the world by reference and is copied into the pool and each enemy slot, so the world has
  // to outlive them. Both sides' fighters come from the same builder and differ by isPlayer.
  auto factory = [&w](const AutoPetFightSO& so, engine::GameObject& p, bool isPlayer) {
    return MakeArenaFighter(w, p, so, isPlayer);
  };
  pool.makeFighter = factory;

  // Components that are handed their parts are added while their object is inactive.
  root.setActive(false);
  auto& drag = dragObj.addComponent<DragAndDropController>();
  auto& slotsObj = w.create("Slots", &root);
  auto& slots = slotsObj.addComponent<SlotController>();

  std::vector<PlayerAutoPetFightSlot*> playerSlots;
  for (std::size_t i = 0; i < cfg.slotDatas.size(); ++i)
    playerSlots.push_back(&PlayerSlot(w, slotsObj, static_cast<int>(i), cfg.slotDatas[i], drag));
  std::vector<EnemyAutoPetFightSlot*> enemySlots;
  for (int i = 0; i < kArenaEnemySlots; ++i) {
    auto& obj = w.create("EnemySlot" + std::to_string(i), &slotsObj);
    obj.transform().setLocalPosition(EnemySlotPosition(i));
    engine::spawnPrimitive(w, &obj, "Mark", "cylinder", vec3(0, 0.03f, 0), vec3(2.0f, 0.06f, 2.0f), ui::hex(0xf3a6a0));
    auto& s = obj.addComponent<EnemyAutoPetFightSlot>();
    s.makeFighter = factory;
    enemySlots.push_back(&s);
  }

  // The palette and the start button on the screen canvas.
  engine::GameObject* canvas = options.uiParent ? options.uiParent : &ui::canvas(w, "ArenaBoardCanvas", 5, &root);
  auto& holder = ui::node(w, *canvas, "Palette", {0.5f, 0.0f}, {0, 300}, {1000, 560});
  holder.getComponent<engine::RectNode>()->pivot = vec2(0.5f, 0.5f);
  ui::image(holder, ui::hex(0x3b2f5c, 0.55f), 36);
  auto& listObj = ui::node(w, holder, "List", {0.5f, 0.5f}, {0, 0}, {960, 520});
  ui::image(listObj, ui::hex(0xffffff, 0.0f), 0, true);
  auto& list = listObj.addComponent<engine::RecycleList>();
  list.cellSize = 240.0f;
  list.spacing = 16.0f;
  auto& start = ui::node(w, *canvas, "StartButton", {0.5f, 0.0f}, {0, 680}, {520, 150});
  ui::image(start, ui::hex(0x4cbb5e), 60, true);
  ui::captioned(ui::text(ui::fill(w, start, "Text"), "", 72, ui::hex(0xffffff), 6, ui::hex(0x22603a)), "arena_fight");
  std::function<void()> onStart = options.onStartPressed;
  // Without a HUD action the button raises Start itself, so a board built with default options can
  // still begin a fight.
  if (!onStart) onStart = [] { AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Start)); };
  start.addComponent<engine::Button>(onStart);
  start.addComponent<KeyTarget>().role = KeyTarget::Role::Primary;  // Enter starts the fight

  auto& tutObj = w.create("Tut5", canvas);
  auto& tut = tutObj.addComponent<Tut5Controller>();
  const char* hints[] = {"arena_tut_drag", "arena_tut_drop", "arena_tut_press"};
  engine::GameObject* hintObjs[3];
  for (int i = 0; i < 3; ++i) {
    auto& h = ui::node(w, *canvas, "Tut5Hint" + std::to_string(i + 1), {0.5f, 0.0f}, {0, 860}, {900, 110});
    ui::image(h, ui::hex(0x2b2235, 0.8f), 40);
    ui::captioned(ui::text(ui::fill(w, h, "Text", 10), "", 52, ui::hex(0xffffff)), hints[i]);
    // The three hints occupy the same spot on the canvas and would overlap if shown together, so
    // each starts hidden and is handed to the tutorial controller below.
    h.setActive(false);
    hintObjs[i] = &h;
  }
  tut.rectTransform1 = hintObjs[0];
  tut.rectTransform2 = hintObjs[1];
  tut.rectTransform3 = hintObjs[2];

  auto& paletteObj = w.create("SelectAutoPetFightPalette", &root);
  auto& palette = paletteObj.addComponent<SelectAutoPetFightPaletteUI>();
  // The count is shared rather than a plain local because the card template is stored in the
  // palette and can be called after this function returns. Copies of the lambda go on counting
  // from the same number.
  auto cardCount = std::make_shared<int>(0);
  SelectAutoPetFightPaletteUI::Parts pp;
  pp.startButton = &start;
  pp.paletteHolder = &holder;
  pp.recycleScroll = &list;
  pp.cardTemplate = [&stages, cardCount](engine::World& world, engine::GameObject* p) -> engine::GameObject& {
    return Card(world, p, stages, *cardCount);
  };
  pp.autoMonsterPool = &pool;
  pp.dragAndDropController = &drag;
  pp.pets = &cfg.petDatas;
  pp.listenToArenaEvents = false;  // the arena controller drives it
  palette.Bind(std::move(pp));

  drag.Bind({&tut, &slots, &dragHolder, options.mainCamera, true});
  slots.Bind({playerSlots, enemySlots, &enemyHolder, &palette, {}, &nav});
  WarnAboutStoredSlotFlags(cfg.slotDatas);

  auto& controller = root.addComponent<AutoArenaController>();
  controller.Bind({&drag, &palette, &slots, options.defaultCamera, options.fightCamera, nullptr, &tut, {}});

  // An audio controller already found in the world is kept, so building another board does not add
  // a second one.
  if (!w.findFirst<AudioAutoArenaController>()) BuildAudioAutoArenaController(w, &root);
  // Must stay after the last Bind: this enables what sits under the root, and a component enabled
  // earlier would run without its parts.
  root.setActive(true);

  out.controller = &controller;
  out.slots = &slots;
  out.palette = &palette;
  out.drag = &drag;
  return out;
}

}  // namespace petloom
