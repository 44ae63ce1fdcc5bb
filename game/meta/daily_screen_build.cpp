/*
 * Builds the daily service and the daily screen as scene objects and wires the buttons to the
 * screen. The small helpers make the nodes and return pointers to the parts that change; these are
 * gathered in DailyScreen::Parts and handed over by Connect at the end. Icons, amounts and
 * progress are left as placeholders here, because DailyScreen::Refresh fills them on activation.
 * The mission rows are fixed at build time, from the missions offered at that moment.
 */
#include "game/meta/daily_screen_build.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/mission_daily_so.h"
#include "game/meta/daily_progress.h"
#include "game/meta/daily_rewards_service.h"
#include "game/meta/daily_screen.h"
#include "game/meta/key_target.h"
#include "game/meta/scale_on_enable.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::GameObject;
using engine::vec2;

const unsigned kInk = 0x3b2a66;
constexpr float kRowHeight = 108.0f;

// A round close button with an X drawn from two bars.
engine::Button& closeButton(engine::World& w, GameObject& parent) {
  auto& o = ui::node(w, parent, "CloseButton", {1, 1}, {-100, -120}, {130, 130});
  ui::image(o, ui::hex(0xe85d75), 65, true);
  for (float angle : {45.0f, -45.0f}) {
    auto& bar = ui::node(w, o, "Bar", {0.5f, 0.5f}, {0, 0}, {84, 20});
    ui::image(bar, ui::hex(0xffffff), 10);
    bar.transform().setLocalEulerAngles(engine::vec3(0, 0, angle));
  }
  MarkBackKey(o);
  return o.addComponent<engine::Button>();
}

// A green disc with a white tick drawn from two bars.
GameObject& tick(engine::World& w, GameObject& parent, vec2 anchor, vec2 pos, float side) {
  auto& disc = ui::node(w, parent, "Claimed", anchor, pos, {side, side});
  ui::image(disc, ui::hex(0x4caf50), side * 0.5f);
  // Both bars scale with `side`. For 76 the short one is about 24 long and the long one about 43,
  // each about 10 thick; turned by -45 and 45 degrees they meet low and left of the centre to form
  // the tick.
  auto& shortBar = ui::node(w, disc, "Short", {0.5f, 0.5f}, {-side * 0.14f, -side * 0.04f}, {side * 0.32f, side * 0.13f});
  ui::image(shortBar, ui::hex(0xffffff), side * 0.06f);
  shortBar.transform().setLocalEulerAngles(engine::vec3(0, 0, -45.0f));
  auto& longBar = ui::node(w, disc, "Long", {0.5f, 0.5f}, {side * 0.1f, side * 0.04f}, {side * 0.56f, side * 0.13f});
  ui::image(longBar, ui::hex(0xffffff), side * 0.06f);
  longBar.transform().setLocalEulerAngles(engine::vec3(0, 0, 45.0f));
  return disc;
}

engine::Button& claimButton(engine::World& w, GameObject& parent, vec2 anchor, vec2 pos, vec2 size, float font) {
  auto& b = ui::node(w, parent, "ClaimButton", anchor, pos, size);
  ui::image(ui::node(w, b, "Shadow", {0.5f, 0.5f}, {0, -8}, size), ui::hex(0x1b5e20, 0.45f), size.y * 0.4f);
  auto& face = ui::fill(w, b, "Face");
  ui::image(face, ui::hex(0x4caf50), size.y * 0.4f, true);
  ui::captioned(ui::text(ui::fill(w, face, "Label"), "", font, ui::hex(0xffffff), 4, ui::hex(0x1b5e20)), "claim");
  b.addComponent<ScaleOnEnable>();
  return b.addComponent<engine::Button>();
}

engine::Text& heading(engine::World& w, GameObject& parent, vec2 pos, float font, const char* caption) {
  auto& t = ui::text(ui::node(w, parent, "Heading", {0.5f, 1}, pos, {900, 80}), "", font, ui::hex(0xffffff), 5,
                     ui::hex(kInk));
  return ui::captioned(t, caption);
}

// The description of mission `m`: its caption "daily_mission_<Id>" in every language,
// or the list's own text when the game ships no caption for it.
void describe(engine::Text& text, const MissionDailyData& m) {
  const std::string name = "daily_mission_" + std::to_string(m.Id);
  // For Id 3 this looks for captions/daily_mission_3.json. It is tested once, when the row is
  // built.
  if (engine::files::exists(assetsDir() / "captions" / (name + ".json"))) ui::captioned(text, name);
  else text.setText(m.Des);
}

DailyScreen::DayCell dayCell(engine::World& w, GameObject& strip, int day, float x) {
  DailyScreen::DayCell cell;
  auto& o = ui::node(w, strip, "Day" + std::to_string(day), {0.5f, 0.5f}, {x, 0}, {130, 200});
  // The ring is 150 by 220 around a cell of 130 by 200, so 10 units show on each side as a border.
  // It is made before the face, which covers its middle.
  auto& ring = ui::node(w, o, "Today", {0.5f, 0.5f}, {0, 0}, {150, 220});
  ui::image(ring, ui::hex(0xffb347), 30);
  ring.addComponent<ScaleOnEnable>();
  cell.today = &ring;
  auto& face = ui::fill(w, o, "Face");
  ui::image(face, day == 7 ? ui::hex(0xffd86b) : ui::hex(0xffe9c7), 24);
  auto& label = ui::node(w, face, "Label", {0.5f, 1}, {0, -28}, {124, 40});
  ui::captioned(ui::text(label, "", 28, ui::hex(kInk)), "daily_day");
  ui::text(ui::node(w, face, "Number", {0.5f, 1}, {0, -62}, {124, 40}), std::to_string(day), 36, ui::hex(kInk));
  auto& icon = ui::node(w, face, "Icon", {0.5f, 0.5f}, {0, -10}, {62, 62});
  cell.icon = &ui::image(icon, ui::hex(0xffc629), 31);
  cell.amount = &ui::text(ui::node(w, face, "Amount", {0.5f, 0}, {0, 20}, {124, 36}), "", 30, ui::hex(0xffffff), 4,
                          ui::hex(kInk));
  // Made last so that it lies over the whole cell: the half-clear dark sheet dims the reward and
  // carries the tick. Both show and hide together through cell.claimed.
  auto& done = ui::fill(w, o, "Done");
  ui::image(done, ui::hex(0x2a2350, 0.45f), 24);
  tick(w, done, {0.5f, 0.5f}, {0, 0}, 76);
  cell.claimed = &done;
  return cell;
}

// `index` is the mission's place in the full list, which Refresh uses to find its data; `at` is
// its place among the offered ones and sets only the height on screen.
DailyScreen::MissionRow missionRow(engine::World& w, GameObject& list, const MissionDailyData& m, int index, int at) {
  DailyScreen::MissionRow row;
  row.missionIndex = index;
  // Row centres go down by 108 from -150: -150, -258, -366. Each row is 98 high, which leaves a
  // gap of 10.
  auto& o = ui::node(w, list, "Mission" + std::to_string(m.Id), {0.5f, 1}, {0, -150 - at * kRowHeight}, {960, kRowHeight - 10});
  ui::image(o, ui::hex(0xffffff), 24);
  row.root = &o;
  auto& desc = ui::text(ui::node(w, o, "Description", {0, 0.5f}, {300, 20}, {560, 50}), "", 36, ui::hex(kInk));
  desc.align = engine::TextAlign::Left;
  describe(desc, m);
  auto& track = ui::node(w, o, "Track", {0, 0.5f}, {200, -24}, {360, 24});
  ui::image(track, ui::hex(0xd9d2f0), 12);
  auto& fill = ui::image(ui::fill(w, track, "Fill", 3), ui::hex(0x7be05a), 9);
  // The bar has to be of the horizontal fill kind for the amount set in Refresh to show as a
  // width.
  fill.fill = engine::FillMethod::Horizontal;
  row.bar = &fill;
  row.progress = &ui::text(ui::node(w, o, "Progress", {0, 0.5f}, {470, -24}, {140, 40}), "", 30, ui::hex(kInk));
  auto& icon = ui::node(w, o, "Icon", {1, 0.5f}, {-330, 0}, {64, 64});
  row.icon = &ui::image(icon, ui::hex(0xffc629), 32);
  auto& amount = ui::text(ui::node(w, o, "Amount", {1, 0.5f}, {-245, 0}, {100, 50}), "", 36, ui::hex(kInk));
  amount.align = engine::TextAlign::Left;
  row.amount = &amount;
  row.claim = &claimButton(w, o, {1, 0.5f}, {-100, 0}, {170, 80}, 34);
  // Takes the same spot as the claim button, which works because Refresh shows at most one of
  // them.
  row.claimed = &tick(w, o, {1, 0.5f}, {-100, 0}, 70);
  return row;
}

}  // namespace

DailyScreens BuildDailyScreens(engine::World& w, GameObject* parent, const DailyScreenOptions& options) {
  DailyScreens out;
  // An object of its own and not a child of the screen, so closing the screen does not stop the
  // service's timed checks and play-time count.
  auto& serviceObj = w.create("DailyRewardsService");
  out.service = &serviceObj.addComponent<DailyRewardsService>();

  auto& canvas = ui::canvas(w, "DailyHUD", options.sortingOrder, parent);
  auto& root = ui::fill(w, canvas, "DailyScreen");
  auto& screen = root.addComponent<DailyScreen>();
  out.screen = &screen;
  ui::image(root, ui::hex(0x7fc8f8), 0, true);  // swallows touches meant for the world behind
  ui::image(ui::node(w, root, "Glow", {0.5f, 1}, {0, -250}, {1400, 700}), ui::hex(0xffffff, 0.12f), 350);

  auto& header = ui::node(w, root, "Header", {0.5f, 1}, {0, -120}, {760, 150});
  ui::captioned(ui::text(header, "", 90, ui::hex(0xffffff), 7, ui::hex(kInk)), "daily_title");
  // The handlers hold this handle instead of a plain reference and test it on each call, so a
  // press or an open after the screen is gone does nothing.
  engine::Ref<DailyScreen> self(&screen);
  closeButton(w, root).onClick.add([self] {
    if (auto* s = self.get()) s->Hide();
  });

  // `service` is a reference and must be bound here; the other members start empty and are filled
  // as the nodes are made.
  DailyScreen::Parts p{*out.service, {}, nullptr, nullptr, {}};
  // The seven days.
  auto& login = ui::node(w, root, "LoginReward", {0.5f, 1}, {0, -470}, {1020, 430});
  ui::image(login, ui::hex(0x5a8de0), 40);
  heading(w, login, {0, -50}, 54, "daily_login");
  auto& strip = ui::node(w, login, "Days", {0.5f, 0.5f}, {0, 10}, {1000, 220});
  // Cells are 140 apart around the middle of the strip: day 1 at -420, day 4 at 0, day 7 at 420.
  // With a width of 130 that leaves 10 between them.
  for (int i = 0; i < 7; ++i) p.days[static_cast<std::size_t>(i)] = dayCell(w, strip, i + 1, -3 * 140.0f + i * 140.0f);
  p.claimDay = &claimButton(w, login, {0.5f, 0}, {0, 70}, {400, 100}, 50);
  p.claimDay->onClick.add([self] {
    if (auto* s = self.get()) s->OnClaimDay();
  });
  // Shares the claim button's place at the bottom of the panel; Refresh shows the button while
  // today is open and this note once it is claimed.
  auto& note = ui::node(w, login, "ComeBack", {0.5f, 0}, {0, 70}, {900, 80});
  ui::captioned(ui::text(note, "", 44, ui::hex(0xffffff), 4, ui::hex(kInk)), "daily_come_back");
  p.dayClaimedNote = &note;

  // The missions the list offers, in its order.
  const MissionDailySO& missions = MissionDailySO::Instance();
  // Counted before any row is made, because the panel's size and position depend on it. Three
  // missions give a height of 170 + 3 * 108 = 494 and a centre at -710 - 247 = -957, so the top
  // edge stays at -710 for any count.
  int offered = 0;
  for (const auto& m : missions.missionDailies) offered += MissionOffered(m) ? 1 : 0;
  const float height = 170 + offered * kRowHeight;
  auto& list = ui::node(w, root, "Missions", {0.5f, 1}, {0, -710 - height / 2}, {1020, height});
  ui::image(list, ui::hex(0x8f6fe0), 40);
  heading(w, list, {0, -70}, 54, "daily_missions");
  int at = 0;
  for (std::size_t i = 0; i < missions.missionDailies.size(); ++i) {
    const MissionDailyData& m = missions.missionDailies[i];
    if (!MissionOffered(m)) continue;
    DailyScreen::MissionRow row = missionRow(w, list, m, static_cast<int>(i), at);
    // Has to equal the row's position in p.rows, since OnClaimMission looks it up there. Both grow
    // by one per offered mission: if the second of three missions is not offered, the third gets
    // rowIndex 1 and missionIndex 2. It is captured by value, as `at` moves on.
    const int rowIndex = at++;
    row.claim->onClick.add([self, rowIndex] {
      if (auto* s = self.get()) s->OnClaimMission(rowIndex);
    });
    p.rows.push_back(row);
  }

  // Until this call the screen has no service and its Refresh returns at once, so it has to come
  // before the first opening.
  screen.Connect(std::move(p));
  // Starts closed; `open` below activates it, and that activation fills in the contents.
  root.setActive(false);
  out.open = [self] {
    if (auto* s = self.get()) s->Show();
  };
  return out;
}

}  // namespace petloom
