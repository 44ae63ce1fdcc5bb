/*
 * Builds the small popups in code: node trees for the cards, handlers on their buttons, and the
 * references the popup components work with. Each builder makes a shell, adds its component to the
 * shell's root, wires the common nodes, adds its own content and leaves the root inactive until
 * the popup is shown. Handlers hold weak references, so a press after a popup is gone does
 * nothing. BuildSmallPopups runs the builders in dependency order, the review parts before the
 * rate popup that uses them. Developer builds also get a cheat card, opened by a tap gesture.
 */
#include "game/meta/small_popups_setup.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/core/player_language.h"
#include "game/meta/cheat_popup.h"
#include "game/meta/in_app_review.h"
#include "game/meta/key_target.h"
#include "game/meta/no_internet_popup.h"
#include "game/meta/quit_popup.h"
#include "game/meta/rate_popup.h"
#include "game/meta/review_switch.h"
#include "game/meta/setting_popup.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::World;

const Color kInk = ui::hex(0x3b2a5c);
const Color kGold = ui::hex(0xffc62e);
const Color kDimStar = ui::hex(0xd9d2ea);

// The nodes that the cards have in common, passed from shell() to wire() and the builder. The
// pointers only refer to nodes in the scene and own nothing.
struct Shell {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  engine::Image* backdrop = nullptr;
  GameObject* block = nullptr;
};

// A card over a dark backdrop that takes every touch around it, with a ribbon title.
Shell shell(World& w, GameObject& canvas, const char* name, vec2 size, const char* titleCaption,
            const char* titleText = "") {
  Shell s;
  auto& root = ui::fill(w, canvas, name);
  s.root = &root;
  s.backdrop = &ui::image(ui::fill(w, root, "Background"), ui::hex(0x000000, 0.7f), 0, true);
  auto& panel = ui::node(w, root, "Panel", {0.5f, 0.5f}, {0, 0}, size);
  ui::image(ui::node(w, panel, "Shadow", {0.5f, 0.5f}, {0, -14}, size), ui::hex(0x000000, 0.25f), 60);
  ui::image(ui::fill(w, panel, "Card"), ui::hex(0xffffff, 0.98f), 60);
  // The ribbon keeps 60 units free on both sides of a narrow card and stops growing at 620: a 700
  // wide card would get 580, while the 780 to 900 wide cards here all get 620.
  auto& ribbon = ui::node(w, panel, "Ribbon", {0.5f, 1.0f}, {0, -20}, {std::min(size.x - 120, 620.0f), 150});
  ui::image(ribbon, ui::hex(0x7e57c2), 60);
  auto& title = ui::text(ui::fill(w, ribbon, "Title"), titleText, 64, ui::hex(0xffffff), 5, kInk);
  // With a null caption the title keeps the literal titleText; the developer card uses this.
  if (titleCaption) ui::captioned(title, titleCaption);
  s.panel = &panel;
  // Added last so that it lies over the panel. It is invisible but takes touches while active,
  // which lets the popup shut off its own buttons; it starts inactive.
  auto& block = ui::fill(w, root, "BlockPanel");
  ui::image(block, ui::hex(0x000000, 0.0f), 0, true);
  block.setActive(false);
  s.block = &block;
  return s;
}

// Hands the shell to the fields of BasePopup. Each builder calls it straight after adding the
// component, so the popup has its nodes before it can be shown.
void wire(BasePopup& popup, const Shell& s) {
  popup.background.reset(s.backdrop);
  popup.popupPanel.reset(s.panel);
  popup.blockPanel.reset(s.block);
}

// Returns the button without a handler, so that the caller chains onClick.add. A caption key gives
// a translated label; with a null caption the literal `label` stays. The corner radius follows the
// height: a 150 high button gets 67.5.
engine::Button& button(World& w, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, Color color,
                       const char* caption, std::string_view label = "", float textSize = 60.0f) {
  auto& o = ui::node(w, parent, name, anchor, pos, size);
  ui::image(ui::node(w, o, "Shade", {0.5f, 0.5f}, {0, -8}, size), ui::hex(0x000000, 0.18f), size.y * 0.45f);
  ui::image(o, color, size.y * 0.45f, true);
  auto& text = ui::text(ui::fill(w, o, "Label"), label, textSize, ui::hex(0xffffff), 5, kInk);
  if (caption) ui::captioned(text, caption);
  return o.addComponent<engine::Button>();
}

// Escape presses it while its popup is on top.
engine::Button& backKey(engine::Button& b) {
  b.gameObject().addComponent<KeyTarget>().role = KeyTarget::Role::Back;
  return b;
}

// Carries the Escape role as well, so a card that uses it needs no other back button.
engine::Button& closeButton(World& w, GameObject& panel) {
  return backKey(
      button(w, panel, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {110, 110}, ui::hex(0xe85d75), nullptr, "X", 60));
}

// Binds a popup's method as a click handler through a weak reference. For a method of the base
// class, P must be named, as in call<BasePopup>(popup, &BasePopup::Close): the popup and the
// method pointer would otherwise give two different types for P and the call would not compile.
template <class P>
std::function<void()> call(P& popup, void (P::*fn)()) {
  engine::Ref<P> self(&popup);
  return [self, fn] {
    if (P* p = self.get()) (p->*fn)();
  };
}

// A row of stars: a dim star in each place, the lit star over it, and a button on the
// place. Returns the lit stars.
std::vector<GameObject*> starRow(World& w, GameObject& parent, vec2 anchor, int count, float size,
                                 const std::function<void(int)>& onTap) {
  std::vector<GameObject*> lit;
  // The row is centred on its anchor. With 5 stars of 130 the gap is 145.6 and the centres run
  // from -291.2 to 291.2. Six such stars reach 364 + 65 = 429 to either side, just inside the rate
  // card's half width of 430, so a larger size or a seventh star would run off the card.
  const float gap = size * 1.12f;
  auto& row = ui::node(w, parent, "Stars", anchor, {0, 0}, {gap * static_cast<float>(count), size});
  for (int i = 0; i < count; ++i) {
    const float x = -gap * 0.5f * static_cast<float>(count - 1) + gap * static_cast<float>(i);
    auto& place = ui::node(w, row, "Star" + std::to_string(i), {0.5f, 0.5f}, {x, 0}, {size, size});
    // A transparent image gives the button an area that takes touches, whether or not the lit star
    // over it is shown.
    ui::image(place, ui::hex(0xffffff, 0.0f), 0, true);
    ui::text(ui::fill(w, place, "Dim"), "★", size, kDimStar, 0);
    auto& on = ui::fill(w, place, "Lit");
    ui::text(on, "★", size, kGold, 4, ui::hex(0xe08a00));
    lit.push_back(&on);
    // The button keeps its own copies of onTap and i, so they outlive this loop and the caller's
    // argument. Indices start at 0 on the left, in the same order as the returned list.
    place.addComponent<engine::Button>([onTap, i] { onTap(i); });
  }
  return lit;
}

// A switch: a pill that reads on (green, knob right) or off (grey, knob left).
SettingPopup::Switch toggle(World& w, GameObject& row, std::function<void()> onTap) {
  SettingPopup::Switch out;
  auto& hit = ui::node(w, row, "Switch", {1.0f, 0.5f}, {-110, 0}, {170, 90});
  ui::image(hit, ui::hex(0xffffff, 0.0f), 0, true);
  // The button sits on the parent of both faces, so it keeps working whichever face is shown.
  hit.addComponent<engine::Button>(std::move(onTap));
  // Both faces are built in full and stacked; the popup shows one of them through out.on and
  // out.off. The 74 wide knob has its centre 45 from the end of the pill, which leaves 8 units of
  // rim.
  for (bool on : {true, false}) {
    auto& state = ui::fill(w, hit, on ? "On" : "Off");
    ui::image(state, on ? ui::hex(0x4caf50) : ui::hex(0xb8b2c8), 45);
    auto& knob = ui::node(w, state, "Knob", {on ? 1.0f : 0.0f, 0.5f}, {on ? -45.0f : 45.0f, 0}, {74, 74});
    ui::image(knob, ui::hex(0xffffff), 37);
    (on ? out.on : out.off) = &state;
  }
  return out;
}

// A pill on the right of a row that shows the setting's current step; a tap moves to the next.
std::vector<SettingPopup::Choice> choicePill(World& w, GameObject& row,
                                             std::initializer_list<std::pair<int, const char*>> steps,
                                             std::function<void()> onTap) {
  std::vector<SettingPopup::Choice> out;
  auto& hit = ui::node(w, row, "Choice", {1.0f, 0.5f}, {-125, 0}, {210, 90});
  ui::image(hit, ui::hex(0x7e57c2), 45, true);
  hit.addComponent<engine::Button>(std::move(onTap));
  // The steps are stacked in one place, and each is returned with its value so that the popup can
  // show the node matching the current setting. A leading "#" is cut off and the rest is shown as
  // plain text: "#2x" reads "2x". Other captions are text keys.
  for (const auto& [value, caption] : steps) {
    auto& shown = ui::fill(w, hit, "Step" + std::to_string(value));
    auto& text = ui::text(shown, caption[0] == '#' ? caption + 1 : "", 44, ui::hex(0xffffff), 0);
    if (caption[0] != '#') ui::captioned(text, caption);
    out.push_back({value, &shown});
  }
  return out;
}

// `y` is the row's centre, measured down from the top of the panel. The callers step by 140, which
// leaves 20 between rows of 120. The label covers 30 to 550 of the row's 780, and a choice pill
// starts at 550, so a wider label would run under it.
GameObject& settingRow(World& w, GameObject& panel, const char* name, float y, const char* caption) {
  auto& row = ui::node(w, panel, name, {0.5f, 1.0f}, {0, y}, {780, 120});
  ui::image(row, ui::hex(0xf1ecfa), 40);
  auto& label = ui::node(w, row, "Label", {0.0f, 0.5f}, {290, 0}, {520, 100});
  ui::captioned(ui::text(label, "", 48, kInk, 0), caption);
  return row;
}

// The popup gets its stars, close button and review through Connect, which comes after all of them
// are built. The star count is taken from the options as it stands; the settings reader is what
// keeps it between 1 and 6.
RatePopup& buildRate(World& w, GameObject& canvas, const SmallPopupsOptions& o, InAppReview& review) {
  Shell s = shell(w, canvas, "RatePopup", {860, 820}, "rate_title");
  auto& popup = s.root->addComponent<RatePopup>();
  wire(popup, s);
  auto& line = ui::node(w, *s.panel, "Line", {0.5f, 0.72f}, {0, 0}, {760, 130});
  ui::captioned(ui::text(line, "", 50, kInk, 0), "rate_line");
  engine::Ref<RatePopup> self(&popup);
  std::vector<GameObject*> lit = starRow(w, *s.panel, {0.5f, 0.5f}, o.settings.rateStars, 130.0f, [self](int i) {
    if (RatePopup* p = self.get()) p->OnClickStar(i);
  });
  button(w, *s.panel, "RateButton", {0.5f, 0.27f}, {0, 0}, {460, 150}, ui::hex(0x4caf50), "rate_button")
      .onClick.add(call(popup, &RatePopup::OnClick_Rate));
  // This button and the close button both carry the Escape role and both lead to OnClick_Later, so
  // it makes no difference which of them answers the key.
  backKey(button(w, *s.panel, "LaterButton", {0.5f, 0.1f}, {0, 0}, {360, 110}, ui::hex(0x9e93b8), "rate_later", "", 50))
      .onClick.add(call(popup, &RatePopup::OnClick_Later));
  engine::Button& close = closeButton(w, *s.panel);
  close.onClick.add(call(popup, &RatePopup::OnClick_Later));
  RatePopup::Parts parts;
  parts.closeBtn = &close.gameObject();
  parts.stars = std::move(lit);
  parts.review = &review;
  // A caller may supply its own switch, for example a fixed answer; an empty function falls back
  // to InAppReviewSwitch. The function itself is passed on, not its result, so the popup can ask
  // at the time of rating.
  parts.reviewSwitch = o.reviewSwitch ? o.reviewSwitch : std::function<bool()>(&InAppReviewSwitch);
  parts.storePageUrl = o.settings.storePageUrl;
  popup.Connect(std::move(parts));
  s.root->setActive(false);
  return popup;
}

// The card shown by InAppReview. Its row has a fixed five stars, independent of the rateStars
// setting of the rate popup.
ReviewCard& buildReviewCard(World& w, GameObject& canvas) {
  Shell s = shell(w, canvas, "ReviewCard", {780, 620}, "review_title");
  auto& card = s.root->addComponent<ReviewCard>();
  wire(card, s);
  engine::Ref<ReviewCard> self(&card);
  std::vector<GameObject*> lit = starRow(w, *s.panel, {0.5f, 0.56f}, 5, 110.0f, [self](int i) {
    if (ReviewCard* c = self.get()) c->OnClickStar(i);
  });
  button(w, *s.panel, "SubmitButton", {0.72f, 0.18f}, {0, 0}, {300, 120}, ui::hex(0x4caf50), "review_submit", "", 50)
      .onClick.add(call(card, &ReviewCard::OnClick_Submit));
  button(w, *s.panel, "NotNowButton", {0.28f, 0.18f}, {0, 0}, {300, 120}, ui::hex(0x9e93b8), "review_not_now", "",
         46)
      .onClick.add(call(card, &ReviewCard::OnClick_NotNow));
  card.Connect({std::move(lit)});
  s.root->setActive(false);
  return card;
}

// Takes the options by non-const reference because the two callbacks are moved out of them; they
// must not be used from `o` after this call.
SettingPopup& buildSettings(World& w, GameObject& canvas, SmallPopupsOptions& o) {
  Shell s = shell(w, canvas, "SettingPopup", {900, 1640}, "hud_settings");
  auto& popup = s.root->addComponent<SettingPopup>();
  wire(popup, s);
  SettingPopup::Parts parts;
  parts.sound = toggle(w, settingRow(w, *s.panel, "SoundRow", -250, "settings_sound"),
                       call(popup, &SettingPopup::TurnSound));
  parts.vibration = toggle(w, settingRow(w, *s.panel, "VibrationRow", -390, "settings_vibration"),
                           call(popup, &SettingPopup::TurnVibration));
  parts.reducedMotion = toggle(w, settingRow(w, *s.panel, "ReducedMotionRow", -530, "settings_reduced_motion"),
                               call(popup, &SettingPopup::TurnReducedMotion));
  // The graphics choices ("#" marks a step shown as it is written, in every language).
  parts.antiAliasing = choicePill(w, settingRow(w, *s.panel, "AntiAliasingRow", -670, "settings_anti_aliasing"),
                                  {{-1, "settings_auto"}, {0, "settings_off"}, {2, "#2x"}, {4, "#4x"}},
                                  call(popup, &SettingPopup::NextAntiAliasing));
  parts.meshDetail = choicePill(w, settingRow(w, *s.panel, "MeshDetailRow", -810, "settings_mesh_detail"),
                                {{-1, "settings_auto"}, {0, "settings_low"}, {1, "settings_high"}},
                                call(popup, &SettingPopup::NextMeshDetail));
  auto& heading = ui::node(w, *s.panel, "LanguageTitle", {0.5f, 1.0f}, {0, -930}, {780, 80});
  ui::captioned(ui::text(heading, "", 54, kInk, 0), "settings_language");
  // The languages in a grid of three columns, each name in its own language.
  engine::Ref<SettingPopup> self(&popup);
  const auto languages = PickableLanguages();
  // Fills the grid row by row: language 4 lands in the middle column of the second row, at x = 0
  // and y = -1160. Five rows, or 15 languages, end at -1570, inside the 1640 high card; a sixth
  // would reach -1690 and need a taller one.
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const float x = -260.0f + 260.0f * static_cast<float>(i % 3);
    const float y = -1040.0f - 120.0f * static_cast<float>(i / 3);
    const engine::Language language = languages[i].language;
    auto& b = ui::node(w, *s.panel, "Language_" + std::string(engine::languageCode(language)), {0.5f, 1.0f}, {x, y},
                       {240, 100});
    ui::image(b, ui::hex(0xe3dcf3), 30, true);
    // Made before the name so that the highlight lies behind the text. The popup receives it with
    // its language and can show the mark of the current choice.
    auto& mark = ui::fill(w, b, "Picked");
    ui::image(mark, ui::hex(0x7e57c2), 30);
    ui::text(ui::fill(w, b, "Name"), languages[i].ownName, 42, kInk, 3, ui::hex(0xffffff));
    b.addComponent<engine::Button>([self, language] {
      if (SettingPopup* p = self.get()) p->ChooseLanguage(language);
    });
    parts.languages.push_back({language, &mark});
  }
  closeButton(w, *s.panel).onClick.add(call<BasePopup>(popup, &BasePopup::Close));
  parts.onSoundChanged = std::move(o.onSoundChanged);
  if (o.onLanguageChanged) {
    parts.onLanguageChanged = std::move(o.onLanguageChanged);
  } else {
    // Without a callback the choice is applied straight to this world. The handler keeps a plain
    // pointer, so the world has to outlive the popup.
    World* world = &w;
    parts.onLanguageChanged = [world](engine::Language l) { ChoosePlayerLanguage(l, *world); };
  }
  popup.Connect(std::move(parts));
  s.root->setActive(false);
  return popup;
}

// Has no state to connect: the OK button and the close button both run BasePopup::Close, and the
// close button is the one that answers Escape.
NoInternetPopup& buildNoInternet(World& w, GameObject& canvas) {
  Shell s = shell(w, canvas, "NoInternetPopup", {860, 640}, "no_internet_title");
  auto& popup = s.root->addComponent<NoInternetPopup>();
  wire(popup, s);
  // The message is one long sentence in most languages: it wraps inside the card.
  auto& line = ui::node(w, *s.panel, "Line", {0.5f, 0.56f}, {0, 0}, {740, 220});
  auto& lineText = ui::text(line, "", 50, kInk, 0);
  lineText.wrap = true;
  ui::captioned(lineText, "no_internet_line");
  button(w, *s.panel, "OkButton", {0.5f, 0.18f}, {0, 0}, {360, 130}, ui::hex(0x4caf50), "land_ok")
      .onClick.add(call<BasePopup>(popup, &BasePopup::Close));
  closeButton(w, *s.panel).onClick.add(call<BasePopup>(popup, &BasePopup::Close));
  s.root->setActive(false);
  return popup;
}

// Quit or stay, asked by Escape when nothing else is open; Escape again stays.
QuitPopup& buildQuit(World& w, GameObject& canvas) {
  Shell s = shell(w, canvas, "QuitPopup", {860, 600}, "quit_title");
  auto& popup = s.root->addComponent<QuitPopup>();
  wire(popup, s);
  auto& line = ui::node(w, *s.panel, "Line", {0.5f, 0.58f}, {0, 0}, {740, 180});
  auto& lineText = ui::text(line, "", 50, kInk, 0);
  lineText.wrap = true;
  ui::captioned(lineText, "quit_line");
  button(w, *s.panel, "QuitButton", {0.27f, 0.2f}, {0, 0}, {330, 130}, ui::hex(0xe85d75), "quit_quit")
      .onClick.add(call(popup, &QuitPopup::OnClick_Quit));
  // This card has no close button, so the Escape role is given to the stay button. It must not
  // move to the quit button, or a second Escape would leave the game.
  backKey(button(w, *s.panel, "StayButton", {0.73f, 0.2f}, {0, 0}, {330, 130}, ui::hex(0x4caf50), "quit_stay"))
      .onClick.add(call(popup, &QuitPopup::OnClick_Stay));
  s.root->setActive(false);
  return popup;
}

#if PETLOOM_DEVELOPER_TOOLS
// The texts here are literal, with null captions, so the developer card needs no entries in the
// language files.
CheatPopup& buildCheat(World& w, GameObject& canvas) {
  Shell s = shell(w, canvas, "CheatPopup", {900, 1400}, nullptr, "Developer");
  auto& popup = s.root->addComponent<CheatPopup>();
  wire(popup, s);
  struct Action {
    const char* name;
    const char* label;
    void (CheatPopup::*fn)();
  };
  // Each entry becomes one button, from the top down. To add an action, add a line here and its
  // method on CheatPopup.
  const Action actions[] = {
      {"UnlockAllPets", "Unlock all pets", &CheatPopup::OnUnlockAllPetClick},
      {"UnlockAllIslands", "Unlock all islands", &CheatPopup::OnUnlockAllIslandClick},
      {"MaxLevelAllPets", "Max level all pets", &CheatPopup::OnMaxLevelAllPetClick},
      {"MaxAttackAllPets", "Max attack all pets", &CheatPopup::OnMaxLevelAttackAllPetClick},
      {"MaxHealthAllPets", "Max health all pets", &CheatPopup::OnMaxLevelHealthAllPetClick},
      {"RemoveAds", "Remove adverts", &CheatPopup::OnRemoveAdsClick},
      {"PlusMoney", "+99999 money", &CheatPopup::OnPlusMoneyClick},
  };
  // Seven rows of 130 take y from -240 to -1150, and the level field follows at -1170, ending at
  // -1225. One more action still fits in the 1400 high card; two would push the field to -1485,
  // past its edge.
  float y = -240.0f;
  for (const Action& a : actions) {
    button(w, *s.panel, a.name, {0.5f, 1.0f}, {0, y}, {700, 110}, ui::hex(0x5e8fd8), nullptr, a.label, 46)
        .onClick.add(call(popup, a.fn));
    y -= 130.0f;
  }
  auto& field = ui::node(w, *s.panel, "LevelInput", {0.5f, 1.0f}, {-150, y - 20}, {400, 110});
  ui::image(field, ui::hex(0xf1ecfa), 30, true);
  auto& input = field.addComponent<engine::InputField>();
  input.contentType = engine::InputField::ContentType::Integer;
  input.characterLimit = 6;
  input.display.reset(&ui::text(ui::fill(w, field, "Text", 16), "", 54, kInk, 0));
  input.placeholder.reset(&ui::text(ui::fill(w, field, "Placeholder", 16), "level", 48, ui::hex(0x9e93b8), 0));
  // OnGoToLevelClick takes no argument, so the popup needs this reference to reach the typed
  // level.
  popup.levelInput.reset(&input);
  button(w, *s.panel, "GoToLevel", {0.5f, 1.0f}, {230, y - 20}, {280, 110}, ui::hex(0x4caf50), nullptr, "Go", 50)
      .onClick.add(call(popup, &CheatPopup::OnGoToLevelClick));
  closeButton(w, *s.panel).onClick.add(call<BasePopup>(popup, &BasePopup::Close));
  s.root->setActive(false);
  return popup;
}

// Counts taps; five within two seconds of real time open the popup.
class DeveloperTaps : public engine::Component {
 public:
  static constexpr int kTaps = 5;
  static constexpr float kWindow = 2.0f;
  engine::Ref<CheatPopup> popup;
  // The window is counted from the first tap and does not slide. Taps at 0, 0.5, 1.0, 1.5 and 2.0
  // seconds open the popup; if the last comes at 2.1 instead, it counts as the first tap of a new
  // window. Real time keeps this working while the game's time is paused or scaled.
  void Tap() {
    const double now = engine::Time::realtimeSinceStartup();
    if (count_ == 0 || now - first_ > kWindow) {
      count_ = 0;
      first_ = now;
    }
    if (++count_ < kTaps) return;
    // Reset before the popup is looked at, so five taps are used up even when it is already open
    // or gone.
    count_ = 0;
    if (CheatPopup* p = popup.get(); p && !p->IsShown()) p->Show();
  }

 private:
  int count_ = 0;
  // Start of the current window; meaningful only while count_ is above 0.
  double first_ = 0.0;
};
#endif

}  // namespace

// Takes the options by value so that buildSettings can move the callbacks out of its own copy. The
// order matters: the review component is connected to its card, then handed to the rate popup. The
// returned struct points at popups that live in the scene under the two canvases, and all of them
// start hidden.
SmallPopups BuildSmallPopups(World& w, GameObject* parent, SmallPopupsOptions o) {
  SmallPopups out;
  auto& canvas = ui::canvas(w, "SmallPopups", o.sortingOrder, parent);
  out.root = &canvas;
  out.review = &canvas.addComponent<InAppReview>();
  out.reviewCard = &buildReviewCard(w, canvas);
  out.review->Connect(out.reviewCard);
  out.rate = &buildRate(w, canvas, o, *out.review);
  out.settings = &buildSettings(w, canvas, o);
  out.noInternet = &buildNoInternet(w, canvas);
  // The question sits over every screen and popup (under the store's dialog and the
  // advert cards, whose own buttons answer Escape), so it is never asked out of sight.
  auto& quitCanvas = ui::canvas(w, "QuitQuestion", o.quitSortingOrder, parent);
  out.quit = &buildQuit(w, quitCanvas);
#if PETLOOM_DEVELOPER_TOOLS
  out.cheat = &buildCheat(w, canvas);
#endif
  return out;
}

#if PETLOOM_DEVELOPER_TOOLS
// Lays an invisible touch area over the whole of `area`; taps on it go to the counter. The counter
// holds the popup weakly, so the gesture does nothing once the popup is destroyed. The returned
// node lets the caller switch the gesture off or remove it.
GameObject& AddDeveloperGesture(World& w, GameObject& area, CheatPopup& popup) {
  auto& hit = ui::fill(w, area, "DeveloperTaps");
  ui::image(hit, ui::hex(0xffffff, 0.0f), 0, true);
  auto& taps = hit.addComponent<DeveloperTaps>();
  taps.popup.reset(&popup);
  engine::Ref<DeveloperTaps> self(&taps);
  hit.addComponent<engine::Button>([self] {
    if (DeveloperTaps* t = self.get()) t->Tap();
  });
  return hit;
}
#endif

}  // namespace petloom
