/*
 * Builds the battle's interface under one canvas: the versus screen with its team choice, the
 * in-game screen, the result screens and the badge screen. Each helper creates nodes, adds the
 * component that drives them, hands it the nodes in a Parts struct and returns it, so the caller
 * can pass it on to the next component up. Button callbacks that reach a screen or result panel
 * keep an engine::Ref and check it on each click, so a click after the target is gone does
 * nothing. One BattleExit is shared by the versus, in-game and result screens, which register
 * buttons with it as they are built. The screens built here are switched off once wired, and
 * PokemonCanvas receives them at the end.
 */
#include "game/scenes/fight_scene_ui.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/recycle_list.h"
#include "engine/ui/text.h"
#include "game/battle/battle_captions.h"
#include "game/battle/battle_exit.h"
#include "game/battle/battle_pet_icon.h"
#include "game/battle/object_pool.h"
#include "game/battle/pokemon_canvas.h"
#include "game/battle/pokemon_choose_panel.h"
#include "game/battle/pokemon_endgame_screen.h"
#include "game/battle/pokemon_enemy_panel.h"
#include "game/battle/pokemon_fake_leaderboard.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/battle/pokemon_ingame_screen.h"
#include "game/battle/pokemon_tick_frame.h"
#include "game/battle/pokemon_versus_screen.h"
#include "game/battle/pvp_names.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/meta/badges_controller.h"
#include "game/meta/key_target.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::World;

// Used for text outlines, for dark text and as the fill of the tick bar and the cover on a fallen
// pet, so a change here shows in all of these.
constexpr unsigned kInk = 0x2b2235;

// anchor is a fraction of the parent's size with y pointing up, and pos is an offset from that
// point. The closing true is the same flag the card list's clear backdrop uses to catch drags, so
// a panel takes pointer input too.
GameObject& panel(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, unsigned rgb,
                  float alpha = 1.0f, float radius = 40.0f) {
  auto& o = ui::node(w, parent, name, anchor, pos, size);
  ui::image(o, ui::hex(rgb, alpha), radius, true);
  return o;
}

// White text with a dark outline unless told otherwise. Dark text on a light ground passes an
// outline of 0, as the ranking title does.
engine::Text& label(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                    std::string_view s, float fontSize, unsigned rgb = 0xffffff, float outline = 5) {
  return ui::text(ui::node(w, parent, name, anchor, pos, size), s, fontSize, ui::hex(rgb), outline, ui::hex(kInk));
}

// A pill button with a label; `fn` runs on click.
engine::Button& button(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                       std::string_view text, unsigned rgb, std::function<void()> fn, float fontSize = 58) {
  // A corner radius of half the height gives round ends: a button 140 high gets 70.
  auto& o = panel(w, parent, name, anchor, pos, size, rgb, 1.0f, size.y * 0.5f);
  // The child must keep the name "Label", because captioned() finds a button's text by it.
  ui::text(ui::fill(w, o, "Label"), text, fontSize, ui::hex(0xffffff), 5, ui::hex(kInk));
  return o.addComponent<engine::Button>(std::move(fn));
}

// The text follows the device language: its caption file assets/captions/<key>.json.
engine::Text& captioned(engine::Text& t, const char* key) {
  // The component sits on the text's own object, so it does not outlive the text it points to.
  auto& c = t.gameObject().addComponent<LocalizationText>(LocalizationData::Load(key));
  c.text = &t;
  return t;
}
// A button's label is its "Label" child.
engine::Button& captioned(engine::Button& b, const char* key) {
  // A button without a "Label" child, or whose child has no Text, comes back unchanged and keeps
  // its fixed wording. Returning the button lets the call wrap button() directly.
  if (engine::GameObject* l = b.gameObject().find("Label"))
    if (auto* t = l->getComponent<engine::Text>()) captioned(*t, key);
  return b;
}

// Points to components owned by the node that icon() made, so it is valid only as long as that
// node. The two together are the picture and letter that a pet is shown with.
struct Icon {
  engine::Image* disc;
  engine::Text* letter;
};
// Half the size as radius turns the square into a disc, so 130 gives 65. The "?" stands there
// until the component that receives the pair changes it.
Icon icon(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, float size) {
  auto& o = ui::node(w, parent, name, anchor, pos, {size, size});
  auto& disc = ui::image(o, ui::hex(0xffb347), size * 0.5f);
  auto& letter = ui::text(ui::fill(w, o, "Letter"), "?", size * 0.5f, ui::hex(0xffffff), 4, ui::hex(kInk));
  return {&disc, &letter};
}

// ---- versus and choice ----

PokemonVersusPanel& versusBands(World& w, GameObject& parent, bool pvp) {
  auto& root = ui::fill(w, parent, pvp ? "VersusPvp" : "Versus");
  // How far from the middle the bands start. In pvp they wait left and right at x -1400 and 1400,
  // otherwise below and above at y -1300 and 1300, and the values set at the end of this function
  // bring them close to the centre.
  const float start = pvp ? 1400.0f : 1300.0f;
  auto& t1 = panel(w, root, "Tier1", {0.5f, 0.5f}, pvp ? vec2(-start, -260) : vec2(0, -start), {980, 200}, 0x3d7bff, 0.95f, 50);
  auto& n1 = label(w, t1, "Name", {0.62f, 0.5f}, {0, 0}, {620, 150}, PlayerNameText(), 86);
  auto& p1 = ui::node(w, t1, "Picture", {0.16f, 0.5f}, {0, 0}, {170, 170});
  auto& p1Image = ui::image(p1, ui::hex(0x9fd0ff), 85);
  auto& p1Letter = label(w, p1, "Letter", {0.5f, 0.5f}, {0, 0}, {170, 170}, "Y", 90);
  auto& t2 = panel(w, root, "Tier2", {0.5f, 0.5f}, pvp ? vec2(start, 260) : vec2(0, start), {980, 200}, 0xe5484d, 0.95f, 50);
  auto& n2 = label(w, t2, "Name", {0.38f, 0.5f}, {0, 0}, {620, 150}, "", 86);
  label(w, root, "VS", {0.5f, 0.5f}, {0, 0}, {300, 200}, "VS", 150, 0xffd43b, 10);
  // Both bands come from panel(), whose node must carry a RectNode, as the result is used without
  // a check.
  PokemonVersusPanel::Parts parts{*t1.getComponent<engine::RectNode>(), *t2.getComponent<engine::RectNode>(), n1, n2};
  parts.horizontal = pvp;
  parts.playerPicture = &p1Image;
  parts.playerLetter = &p1Letter;
  auto& picture = ui::node(w, t2, "Picture", {0.84f, 0.5f}, {0, 0}, {170, 170});
  // Trainer, pet and legend pictures are stacked on the same spot, so only one should be on at a
  // time, and the trainer is the one that starts visible. The pvp form has a single fixed picture
  // and leaves these Parts fields at their defaults.
  if (!pvp) {
    auto& trainerObj = ui::node(w, picture, "Trainer", {0.5f, 0.5f}, {0, 0}, {170, 170});
    parts.opponentPicture = &ui::image(trainerObj, ui::hex(0xffd6a5), 85);
    label(w, trainerObj, "T", {0.5f, 0.5f}, {0, 0}, {170, 170}, "T", 90);
    auto& petObj = ui::node(w, picture, "Pet", {0.5f, 0.5f}, {0, 0}, {170, 170});
    parts.petPicture = &ui::image(petObj, ui::hex(0xffffff), 85);
    parts.petLetter = &label(w, petObj, "P", {0.5f, 0.5f}, {0, 0}, {170, 170}, "?", 90);
    auto& legend = ui::node(w, picture, "Legend", {0.5f, 0.5f}, {0, 0}, {170, 170});
    // One picture per legendary pet, from pet 32 on.
    const auto& pets = GameConfigsSO::Instance().petDatas;
    // Child n of the legend node belongs to pet 32 + n: with 35 pets the children are Legend_32 to
    // Legend_34. With 32 pets or fewer the node stays empty.
    for (std::size_t id = 32; id < pets.size(); ++id) {
      auto& child = ui::node(w, legend, ("Legend_" + std::to_string(id)).c_str(), {0.5f, 0.5f}, {0, 0}, {170, 170});
      auto& legendImage = ui::image(child, ui::hex(0xfff3b0), 85);
      auto& legendLetter = label(w, child, "L", {0.5f, 0.5f}, {0, 0}, {170, 170}, pets[id]->petName.substr(0, 1), 90, 0xffb000);
      const PetSO* legendPet = pets[id].get();
      // Picks the last entry of pokemonData, so a pet with three entries is shown with index 2.
      ShowPetIcon(legendImage, legendLetter, legendPet, legendPet ? static_cast<int>(legendPet->pokemonData.size()) - 1 : 0);
    }
    legend.setActive(false);
    petObj.setActive(false);
    parts.trainerObj = &trainerObj;
    parts.petObj = &petObj;
    parts.legendObj = &legend;
  } else {
    ui::image(picture, ui::hex(0xffd6a5), 85);
    label(w, picture, "P", {0.5f, 0.5f}, {0, 0}, {170, 170}, "?", 90);
  }
  auto& v = root.addComponent<PokemonVersusPanel>(parts);
  // Resting places along the axis the bands travel on. Outside pvp the bands are 200 high and rest
  // at y -240 and 240, which leaves 280 free in the middle for the "VS" text, 200 high. In pvp
  // these are x values, and y stays at -260 and 260.
  v.tier1Pos = pvp ? -40.0f : -240.0f;
  v.tier2Pos = pvp ? 40.0f : 240.0f;
  return v;
}

PokemonChoosePanel& choosePanel(World& w, GameObject& parent, const GameConfigsSO& cfg,
                                PokemonVersusScreen& versus) {
  auto& root = ui::fill(w, parent, "ChoosePanel");
  ui::image(root, ui::hex(0x231a3a, 0.88f), 0, true);
  captioned(label(w, root, "Title", {0.5f, 0.93f}, {0, 0}, {1000, 120}, "Choose your team", 80), "battle_choose_team");
  auto& counter = label(w, root, "Counter", {0.5f, 0.875f}, {0, 0}, {600, 80}, "", 60);
  // Four rows of cards show between the counter and the line-up; more scroll.
  auto& cards = ui::node(w, root, "Cards", {0.5f, 0.83f}, {0, -530}, {1000, 1060});
  ui::image(cards, ui::hex(0xffffff, 0.0f), 0, true);  // catches the drag between the cards
  auto& cardList = cards.addComponent<engine::RecycleList>();
  // With 285 for each row, the area 1060 high holds three full rows, 855 in all, and the upper 205
  // of a fourth.
  cardList.cellSize = 285.0f;
  // The line-up places.
  auto& row = panel(w, root, "LineUp", {0.5f, 0.2f}, {0, 0}, {1020, 230}, 0xffffff, 0.14f, 50);
  std::array<PokemonSelectedGUI*, PokemonChoosePanel::kPlaces> places{};
  // Created before the places because each of them keeps a reference to it. Its own Init has to
  // wait until the places, the counter and the fight button exist.
  PokemonChoosePanel* chooser = &root.addComponent<PokemonChoosePanel>();
  for (int i = 0; i < PokemonChoosePanel::kPlaces; ++i) {
    // Index 2 is the middle, so five places spread evenly from -396 to 396 and their outer edges
    // at 486 stay inside the row's half width of 510. Another number of places needs a new middle
    // index.
    const vec2 at((i - 2) * 198.0f, 0.0f);
    panel(w, row, "Frame", {0.5f, 0.5f}, at, {180, 180}, 0xffffff, 0.25f, 36);
    auto& place = panel(w, row, ("Place_" + std::to_string(i)).c_str(), {0.5f, 0.5f}, at, {180, 180}, 0x7fb8ff, 1.0f, 36);
    Icon ic = icon(w, place, "Icon", {0.5f, 0.5f}, {0, 0}, 130);
    auto& gui = place.addComponent<PokemonSelectedGUI>(
        PokemonSelectedGUI::Parts{*chooser, *place.getComponent<engine::Image>(), *ic.disc, *ic.letter});
    // Button and gui are components of the same object, so a plain reference is enough here where
    // other callbacks use a Ref.
    place.addComponent<engine::Button>([&gui] { gui.OnClick_Select(); });
    places[static_cast<std::size_t>(i)] = &gui;
  }
  // The fight button belongs to the versus screen, not to this panel, so its click goes there.
  engine::Ref<PokemonVersusScreen> vs(&versus);
  auto& fight = captioned(button(w, root, "Fight", {0.5f, 0.07f}, {0, 0}, {460, 140}, "Fight!", 0x3fb950, [vs] {
    if (auto* v = vs.get()) v->OnClick_Fight();
  }, 70), "battle_fight");
  auto& fightTut = panel(w, fight.gameObject(), "FightTut", {0.5f, 1.0f}, {0, 60}, {140, 70}, 0xffd43b, 1.0f, 35);
  label(w, fightTut, "Arrow", {0.5f, 0.5f}, {0, 0}, {140, 70}, "v", 50, kInk, 0);
  chooser->Init(PokemonChoosePanel::Parts{cfg, cardList, counter, fight.gameObject(), fightTut, places});
  return *chooser;
}

// ---- in-game ----

PokemonEnemyPanel& enemyPanel(World& w, GameObject& parent, PokemonGameplay& gameplay) {
  // Hangs from the top edge: the centre is 170 down and half the height is 125, which leaves a
  // margin of 45.
  auto& root = panel(w, parent, "EnemyPanel", {0.5f, 1.0f}, {0, -170}, {1000, 250}, 0x231a3a, 0.6f, 50);
  auto& name = label(w, root, "TrainerName", {0.5f, 0.8f}, {0, 0}, {900, 80}, "", 56);
  std::array<PokemonEnemyQueueGUI*, PokemonEnemyPanel::kRows> rows{};
  for (int i = 0; i < PokemonEnemyPanel::kRows; ++i) {
    // Laid out like the line-up, centred on index 2: steps of 132 with nodes 116 wide leave 16
    // between neighbours.
    auto& e = ui::node(w, root, ("Enemy_" + std::to_string(i)).c_str(), {0.5f, 0.36f}, {(i - 2) * 132.0f, 0}, {116, 116});
    Icon ic = icon(w, e, "Icon", {0.5f, 0.5f}, {0, 0}, 110);
    auto& inBattle = ui::node(w, e, "InBattle", {0.5f, 0.0f}, {0, -8}, {80, 18});
    ui::image(inBattle, ui::hex(0xffd43b), 9);
    // Made after the icon and slightly larger, 116 against 110, so it covers the whole disc. Like
    // the InBattle bar it is left on here and handed to the row's component.
    auto& died = ui::node(w, e, "Died", {0.5f, 0.5f}, {0, 0}, {116, 116});
    ui::image(died, ui::hex(kInk, 0.6f), 58);
    label(w, died, "X", {0.5f, 0.5f}, {0, 0}, {116, 116}, "X", 70, 0xff6b6b);
    rows[static_cast<std::size_t>(i)] =
        &e.addComponent<PokemonEnemyQueueGUI>(PokemonEnemyQueueGUI::Parts{*ic.disc, *ic.letter, inBattle, died});
  }
  auto& p = root.addComponent<PokemonEnemyPanel>();
  p.Init(PokemonEnemyPanel::Parts{gameplay, name, rows});
  return p;
}

PokemonTickFrame& tickFrame(World& w, GameObject& parent, PokemonGameplay& gameplay, GameObject& btns) {
  auto& bar = panel(w, parent, "TickFrame", {0.5f, 0.5f}, {0, 110}, {820, 150}, kInk, 0.75f, 75);
  // Colours and labels are read by the same index and need at least kElements entries each. They
  // mirror around the x2 in the middle. The labels are only printed: PokemonTickFrame is not given
  // them, so changing one does not change a multiplier.
  static constexpr unsigned kColors[] = {0x8b949e, 0xffc93c, 0xff5a4e, 0xffc93c, 0x8b949e};
  static constexpr const char* kLabels[] = {"x1", "x1.5", "x2", "x1.5", "x1"};
  std::array<engine::Image*, PokemonTickFrame::kElements> elements{};
  for (int i = 0; i < PokemonTickFrame::kElements; ++i) {
    // Elements 136 wide at steps of 150 leave gaps of 14. The outermost edges lie at 368, within
    // the bar's half width of 410.
    auto& e = ui::node(w, bar, ("Element_" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {(i - 2) * 150.0f, 0}, {136, 112});
    elements[static_cast<std::size_t>(i)] = &ui::image(e, ui::hex(kColors[i], 0.35f), 30);
    label(w, e, "Label", {0.5f, 0.5f}, {0, 0}, {136, 112}, kLabels[i], 44);
  }
  auto& marker = ui::node(w, bar, "Marker", {0.5f, 0.5f}, {0, 95}, {60, 60});
  ui::image(marker, ui::hex(0xffffff), 30);
  label(w, marker, "V", {0.5f, 0.5f}, {0, 0}, {60, 60}, "v", 44, kInk, 0);
  auto& anim = bar.addComponent<engine::Animator>("tick_frame");
  anim.poseEnabled = false;
  auto& tf = bar.addComponent<PokemonTickFrame>();
  // The button group is passed in although it is not part of the bar, so the bar's component can
  // reach the attack buttons directly.
  tf.Init(PokemonTickFrame::Parts{gameplay, anim, btns, elements, *marker.getComponent<engine::RectNode>()});
  return tf;
}

PokemonIngameScreen& ingameScreen(World& w, GameObject& parent, PokemonGameplay& gameplay, ObjectPool& store,
                                  BattleExit& exits, const GameConfigsSO& cfg) {
  auto& root = ui::fill(w, parent, "IngameScreen");
  // Added before its parts exist, because the button callbacks below need a Ref to it. Init
  // follows at the end, when the last panel is built.
  auto& screen = root.addComponent<PokemonIngameScreen>();
  engine::Ref<PokemonIngameScreen> s(&screen);
  PokemonEnemyPanel& enemies = enemyPanel(w, root, gameplay);

  // The selection, attack and wait panels share the same area near the bottom edge, so two of them
  // shown together would overlap. Each is switched off here after it is built.
  auto& selection = ui::node(w, root, "SelectionPanel", {0.5f, 0.0f}, {0, 400}, {1060, 330});
  ui::image(selection, ui::hex(0x231a3a, 0.7f), 50, true);
  captioned(label(w, selection, "Title", {0.5f, 0.9f}, {0, 0}, {900, 70}, "Send a pet in", 50), "battle_send_in");
  auto& cards = ui::node(w, selection, "Cards", {0.5f, 0.42f}, {0, 0}, {1000, 240});
  selection.setActive(false);

  auto& attack = ui::node(w, root, "AttackPanel", {0.5f, 0.0f}, {0, 400}, {1060, 520});
  auto& btns = ui::node(w, attack, "Buttons", {0.5f, 0.5f}, {0, 0}, {1060, 520});
  captioned(button(w, btns, "Attack", {0.5f, 0.5f}, {-230, -130}, {420, 150}, "Attack", 0xe5484d, [s] {
    if (auto* x = s.get()) x->OnClick_Attack();
  }, 64), "battle_attack");
  auto& special = button(w, btns, "TripleDamage", {0.5f, 0.5f}, {230, -130}, {420, 150}, "", 0x9b59ff, [s] {
    if (auto* x = s.get()) x->OnClick_SpecialAttack();
  });
  // The special button's own label is empty, and these two faces fill the button in its place.
  // They cover each other, so the screen gets both and only one of them should be visible.
  auto& freeFace = ui::fill(w, special.gameObject(), "Free");
  label(w, freeFace, "Text", {0.5f, 0.5f}, {0, 0}, {400, 140}, "x3 FREE", 58);
  auto& adsFace = ui::fill(w, special.gameObject(), "Ads");
  label(w, adsFace, "Text", {0.5f, 0.5f}, {0, 0}, {400, 140}, "x3 AD", 58);
  // The buttons have a switch of their own inside the attack panel. Turning the panel on therefore
  // shows the tick bar alone until the buttons are turned on as well.
  btns.setActive(false);
  PokemonTickFrame& tick = tickFrame(w, attack, gameplay, btns);
  attack.setActive(false);

  auto& wait = panel(w, root, "WaitPanel", {0.5f, 0.0f}, {0, 420}, {760, 130}, 0x231a3a, 0.7f, 65);
  captioned(label(w, wait, "Text", {0.5f, 0.5f}, {0, 0}, {740, 120}, "Enemy's turn...", 60), "battle_enemy_turn");
  wait.setActive(false);

  auto& home = button(w, root, "Home", {0.0f, 1.0f}, {90, -390}, {130, 110}, "<", 0x8b949e, [s] {
    if (auto* x = s.get()) x->OnClick_Home();
  }, 70);
  // Makes this the button that the Escape and back key handling set up in buildFightScene can
  // press. The versus, defeat and pvp defeat screens mark their way out likewise.
  MarkBackKey(home.gameObject());
  exits.AddButton(home);

  screen.Init(PokemonIngameScreen::Parts{gameplay, store, exits, cfg, selection, attack, wait, cards, tick, enemies,
                                         adsFace, freeFace, special});
  // Switched off only after Init, and the three panels keep their own off state, so turning the
  // root on brings up just the enemy panel and the home button.
  root.setActive(false);
  return screen;
}

// ---- end ----

PokemonFakeLeaderboard& leaderboard(World& w, GameObject& parent) {
  auto& root = panel(w, parent, "Leaderboard", {0.5f, 0.5f}, {0, 40}, {900, 820}, 0xffffff, 0.96f, 50);
  captioned(label(w, root, "Title", {0.5f, 0.93f}, {0, 0}, {800, 90}, "Ranking", 64, 0x4a3470, 0), "battle_ranking");
  auto& rowsArea = ui::node(w, root, "Rows", {0.5f, 0.45f}, {0, 0}, {860, 640});
  std::array<PokemonFakeLeaderboardElement*, PokemonFakeLeaderboard::kRows> rows{};
  for (int i = 0; i < PokemonFakeLeaderboard::kRows; ++i) {
    // Rows start at y 280 and step down by 80, each 72 high with a gap of 8. The area of 640 has
    // room for eight, the last of them at -280.
    auto& r = panel(w, rowsArea, ("Row_" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {0, 280.0f - i * 80.0f},
                    {840, 72}, i % 2 ? 0xf1ecff : 0xe6ddff, 1.0f, 20);
    auto& rank = ui::text(ui::node(w, r, "Rank", {0.18f, 0.5f}, {0, 0}, {240, 64}), "", 44, ui::hex(0x4a3470));
    auto& name = ui::text(ui::node(w, r, "Name", {0.58f, 0.5f}, {0, 0}, {460, 64}), "", 44, ui::hex(kInk));
    // The up and down arrows share one spot at the right end of the row, so the element should
    // show at most one. They are told apart by their order in Parts.
    auto& up = ui::node(w, r, "Up", {0.93f, 0.5f}, {0, 0}, {56, 56});
    ui::image(up, ui::hex(0x3fb950), 28);
    ui::text(ui::fill(w, up, "A"), "^", 40, ui::hex(0xffffff));
    auto& down = ui::node(w, r, "Down", {0.93f, 0.5f}, {0, 0}, {56, 56});
    ui::image(down, ui::hex(0xe5534b), 28);
    ui::text(ui::fill(w, down, "A"), "v", 40, ui::hex(0xffffff));
    rows[static_cast<std::size_t>(i)] = &r.addComponent<PokemonFakeLeaderboardElement>(
        PokemonFakeLeaderboardElement::Parts{*r.getComponent<engine::RectNode>(), rank, name, up, down});
  }
  // The two status marks lie on the same corner as well, and both stay hidden until the board
  // needs one.
  auto& upStatus = panel(w, root, "UpStatus", {0.1f, 0.93f}, {0, 0}, {80, 80}, 0x3fb950, 1.0f, 40);
  auto& downStatus = panel(w, root, "DownStatus", {0.1f, 0.93f}, {0, 0}, {80, 80}, 0xe5534b, 1.0f, 40);
  upStatus.setActive(false);
  downStatus.setActive(false);
  auto& show = panel(w, root, "ShowRank", {0.5f, 0.5f}, {0, 0}, {420, 150}, 0xffd43b, 1.0f, 60);
  auto& showText = label(w, show, "Text", {0.5f, 0.5f}, {0, 0}, {400, 140}, "", 90, 0xffffff, 6);
  auto& board = root.addComponent<PokemonFakeLeaderboard>();
  // Uses the same name list and the same gameplay random source that PokemonGameplay is given.
  board.Init(PokemonFakeLeaderboard::Parts{upStatus, downStatus, show, showText, rows, PvpNames(),
                                           engine::Rng::gameplay()});
  root.setActive(false);
  return board;
}

PokemonEndgameScreen& endgameScreen(World& w, GameObject& parent, PokemonGameplay& gameplay, BattleExit& exits) {
  auto& root = ui::fill(w, parent, "EndgameScreen");
  // Starts fully clear but already takes pointer input, so whatever lies beneath cannot be pressed
  // while the screen is on. The screen receives the image itself and can change its colour.
  auto& bg = ui::image(root, ui::hex(0x120c20, 0.0f), 0, true);
  auto& screen = root.addComponent<PokemonEndgameScreen>();
  engine::Ref<PokemonEndgameScreen> es(&screen);

  // Win.
  auto& win = ui::fill(w, root, "WinPanel");
  auto& winPanel = win.addComponent<PokemonWinPanel>();
  // The victory and defeat buttons call their own panel, whereas the pvp buttons call the screen
  // through es. A new button has to capture the Ref that matches.
  engine::Ref<PokemonWinPanel> wp(&winPanel);
  auto& winCard = panel(w, win, "Card", {0.5f, 0.55f}, {0, 0}, {900, 900}, 0xffffff, 0.97f, 60);
  auto& winTitle = panel(w, winCard, "Title", {0.5f, 1.0f}, {0, -10}, {760, 170}, 0xffb347, 1.0f, 70);
  captioned(label(w, winTitle, "Text", {0.5f, 0.5f}, {0, 0}, {740, 160}, "Victory!", 100), "battle_victory");
  auto& total = label(w, winCard, "TotalCoin", {0.5f, 0.72f}, {0, 0}, {700, 110}, "", 90, 0xffc93c, 6);
  auto& spin = panel(w, winCard, "Spinner", {0.5f, 0.47f}, {0, 0}, {760, 170}, 0x4a3470, 1.0f, 85);
  auto& spinText = label(w, spin, "Coins", {0.5f, 0.5f}, {0, 0}, {740, 160}, "", 76, 0xffd43b);
  auto& spinAnim = spin.addComponent<engine::Animator>("win_spinner");
  spinAnim.poseEnabled = false;
  auto& adsClaim = button(w, winCard, "AdsClaim", {0.5f, 0.26f}, {0, 0}, {600, 140}, "", 0x9b59ff, [wp] {
    if (auto* p = wp.get()) p->OnClick_AdsClaim();
  });
  // Two faces on one button again. Only the free face holds a text that is passed on, as
  // coinText2; the ad face keeps its fixed wording.
  auto& freeFace = ui::fill(w, adsClaim.gameObject(), "Free");
  auto& coinText2 = label(w, freeFace, "Text", {0.5f, 0.5f}, {0, 0}, {580, 130}, "", 60);
  auto& adsFace = ui::fill(w, adsClaim.gameObject(), "Ads");
  label(w, adsFace, "Text", {0.5f, 0.5f}, {0, 0}, {580, 130}, "Claim xN (AD)", 56);
  auto& claim = button(w, winCard, "Claim", {0.5f, 0.09f}, {0, 0}, {420, 110}, "Claim", 0x3fb950, [wp] {
    if (auto* p = wp.get()) p->OnClick_Claim();
  });
  exits.AddButton(adsClaim);
  exits.AddButton(claim);
  // Several neighbours here have the same type, among them adsFace and freeFace. Swapping those
  // two would still compile but would show the wrong face, so keep the ad face first.
  winPanel.Init(PokemonWinPanel::Parts{gameplay, exits, winTitle, spinText, coinText2, claim.gameObject(), spinAnim,
                                       total, adsFace, freeFace});
  win.setActive(false);

  // Lose.
  auto& lose = ui::fill(w, root, "LosePanel");
  auto& losePanel = lose.addComponent<PokemonLosePanel>();
  engine::Ref<PokemonLosePanel> lp(&losePanel);
  auto& loseCard = panel(w, lose, "Card", {0.5f, 0.55f}, {0, 0}, {900, 900}, 0xffffff, 0.97f, 60);
  auto& loseTitle = panel(w, loseCard, "Title", {0.5f, 1.0f}, {0, -10}, {760, 170}, 0x8b949e, 1.0f, 70);
  captioned(label(w, loseTitle, "Text", {0.5f, 0.5f}, {0, 0}, {740, 160}, "Defeat", 100), "battle_defeat");
  // Groups the countdown and the revive button, so the whole offer can be hidden with one switch
  // while Home and Replay stay on the card.
  auto& revive = ui::node(w, loseCard, "Revive", {0.5f, 0.58f}, {0, 0}, {600, 380});
  auto& ring = ui::node(w, revive, "Countdown", {0.5f, 0.6f}, {0, 0}, {260, 260});
  auto& ringImg = ui::image(ring, ui::hex(0xffd43b), 130);
  // A radial fill lets the disc run down like a clock. The icon on top is 200 wide against 260, so
  // a band of 30 around it stays visible as the ring.
  ringImg.fill = engine::FillMethod::Radial;
  Icon rev = icon(w, ring, "Icon", {0.5f, 0.5f}, {0, 0}, 200);
  auto& reviveBtn = captioned(button(w, revive, "ReviveButton", {0.5f, 0.08f}, {0, 0}, {460, 110}, "Revive (AD)", 0x9b59ff, [lp] {
    if (auto* p = lp.get()) p->OnClick_Revive();
  }, 52), "battle_revive");
  auto& home = captioned(button(w, loseCard, "Home", {0.5f, 0.2f}, {-200, 0}, {360, 120}, "Home", 0x8b949e, [lp] {
    if (auto* p = lp.get()) p->OnClick_Home();
  }), "battle_home");
  MarkBackKey(home.gameObject());
  auto& replay = captioned(button(w, loseCard, "Replay", {0.5f, 0.2f}, {200, 0}, {360, 120}, "Replay", 0x3d7bff, [lp] {
    if (auto* p = lp.get()) p->OnClick_Replay();
  }), "battle_replay");
  // Home and Replay are registered with the exit, the revive button is not.
  exits.AddButton(home);
  exits.AddButton(replay);
  losePanel.Init(PokemonLosePanel::Parts{gameplay, exits, loseTitle, ringImg, *rev.disc, *rev.letter, revive, reviveBtn});
  lose.setActive(false);

  // Pvp results, above the ranking board.
  PokemonFakeLeaderboard& board = leaderboard(w, root);
  // Has no card of its own: the title at 0.86 and the buttons at 0.16 leave the middle free for
  // the board. The pvp defeat panel follows the same layout.
  auto& winPvp = ui::fill(w, root, "WinPvpPanel");
  auto& wpTitle = panel(w, winPvp, "Title", {0.5f, 0.86f}, {0, 0}, {760, 170}, 0xffb347, 1.0f, 70);
  captioned(label(w, wpTitle, "Text", {0.5f, 0.5f}, {0, 0}, {740, 160}, "You win!", 100), "battle_you_win");
  // The amounts on this button and the next are only text. The callbacks pass no number, so a new
  // reward means changing the wording here too.
  auto& claimPvp = button(w, winPvp, "ClaimPvp", {0.5f, 0.16f}, {-230, 0}, {420, 130}, "+300", 0x3fb950, [es] {
    if (auto* e = es.get()) e->OnClick_ClaimPvp();
  });
  auto& adsPvp = button(w, winPvp, "AdsPvp", {0.5f, 0.16f}, {230, 0}, {420, 130}, "+600 (AD)", 0x9b59ff, [es] {
    if (auto* e = es.get()) e->OnClick_AdsPvp();
  });
  winPvp.setActive(false);
  auto& losePvp = ui::fill(w, root, "LosePvpPanel");
  auto& lpTitle = panel(w, losePvp, "Title", {0.5f, 0.86f}, {0, 0}, {760, 170}, 0x8b949e, 1.0f, 70);
  captioned(label(w, lpTitle, "Text", {0.5f, 0.5f}, {0, 0}, {740, 160}, "You lose", 100), "battle_you_lose");
  auto& homePvp = captioned(button(w, losePvp, "HomePvp", {0.5f, 0.16f}, {0, 0}, {420, 130}, "Home", 0x8b949e, [es] {
    if (auto* e = es.get()) e->OnClick_HomePvp();
  }), "battle_home");
  MarkBackKey(homePvp.gameObject());
  losePvp.setActive(false);
  exits.AddButton(claimPvp);
  exits.AddButton(adsPvp);
  exits.AddButton(homePvp);

  screen.Init(PokemonEndgameScreen::Parts{gameplay, exits, bg, win, lose, winPvp, losePvp, board});
  // The four result panels and the board are already off on their own, so turning the root on
  // shows only the clear background until one of them is chosen.
  root.setActive(false);
  return screen;
}

}  // namespace

// Runs before gameplay.Init, which needs the canvas returned here. Code called from this function
// may keep the gameplay reference but must not rely on its state yet.
PokemonCanvas& BuildFightInterface(World& w, PokemonGameplay& gameplay, ObjectPool& store, const GameConfigsSO& cfg,
                                   const BadgeScreenOptions& badgeOptions) {
  auto& root = ui::canvas(w, "PokemonCanvas", 10);
  auto& group = root.addComponent<engine::CanvasGroup>();
  // Exit and canvas are added before any screen, since the screens take references to them while
  // being built.
  auto& exits = root.addComponent<BattleExit>();
  auto& canvas = root.addComponent<PokemonCanvas>();

  // Versus screen with its choice panel.
  auto& versusRoot = ui::fill(w, root, "VersusScreen");
  auto& versus = versusRoot.addComponent<PokemonVersusScreen>();
  engine::Ref<PokemonVersusScreen> vs(&versus);
  auto& versusPanel = ui::fill(w, versusRoot, "VersusPanel");
  ui::image(versusPanel, ui::hex(0x231a3a, 0.8f), 0, true);
  // Both band sets are built up front on the same panel, one for each mode, and left on. The
  // versus screen gets both and has to show the one that fits.
  PokemonVersusPanel& bands = versusBands(w, versusPanel, false);
  PokemonVersusPanel& bandsPvp = versusBands(w, versusPanel, true);
  auto& ready = captioned(label(w, versusPanel, "Ready", {0.5f, 0.78f}, {0, 0}, {900, 120}, "Ready to battle?", 76, 0xffd43b), "battle_ready");
  // Shares its place with the "Ready" text, so only one of the two can be shown legibly.
  auto& catchText = captioned(label(w, versusPanel, "Catch", {0.5f, 0.78f}, {0, 0}, {900, 120}, "Catch it!", 76, 0xffd43b), "battle_catch");
  captioned(button(w, versusPanel, "Continue", {0.5f, 0.2f}, {0, 0}, {520, 150}, "Continue", 0x3fb950, [vs] {
    if (auto* v = vs.get()) v->OnClick_Continue();
  }, 70), "battle_continue");
  auto& noThanks = captioned(button(w, versusPanel, "NoThanks", {0.5f, 0.1f}, {0, 0}, {380, 100}, "No Thanks", 0x8b949e, [vs] {
    if (auto* v = vs.get()) v->OnClick_NoThanks();
  }, 48), "battle_no_thanks");
  MarkBackKey(noThanks.gameObject());
  exits.AddButton(noThanks);
  PokemonChoosePanel& chooser = choosePanel(w, versusRoot, cfg, versus);
  // Off separately from the versus root, so the versus panel appears first when that root is
  // turned on.
  chooser.gameObject().setActive(false);
  versus.Init(PokemonVersusScreen::Parts{gameplay, canvas, exits, versusPanel, chooser, bands, bandsPvp,
                                         ready.gameObject(), catchText.gameObject()});
  versusRoot.setActive(false);

  PokemonIngameScreen& ingame = ingameScreen(w, root, gameplay, store, exits, cfg);
  PokemonEndgameScreen& endgame = endgameScreen(w, root, gameplay, exits);
  BadgesController& badges = BuildBadgeScreen(w, root, badgeOptions);

  // Comes last because it needs every screen finished. The versus screen already holds a reference
  // to the canvas by now, but must not use it before this call.
  canvas.Init(PokemonCanvas::Parts{ingame, endgame, versus, badges.gameObject(), badges, group});
  return canvas;
}

}  // namespace petloom
