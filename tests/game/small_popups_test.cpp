// The rate popup (stars, rating, the review switch), the review card, the settings
// popup (switches, language, reduced motion) and the developer popup's level field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/device/language.h"
#include "engine/device/url_opener.h"
#include "engine/fx/effect_def.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/particles.h"
#include "engine/scene/game_object.h"
#include "engine/storage/json.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/battle/pokemon_camera.h"
#include "game/core/graphics_settings.h"
#include "game/core/player_language.h"
#include "game/core/reduced_motion.h"
#include "game/data/json_fields.h"
#include "game/data/preferences_manager.h"
#include "game/meta/cheat_popup.h"
#include "game/meta/in_app_review.h"
#include "game/meta/rate_popup.h"
#include "game/meta/setting_popup.h"
#include "game/meta/small_popups_setup.h"
#include "game/scenes/ui_build.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using PM = PreferencesManager;

namespace {

// Builds the small popups in a headless world and drives them through their click methods, with a
// recorder standing in for the system's page opener. A test opens a popup, runs frames until its
// animation is over, acts, and then reads the preferences, the recorded addresses or the objects
// found by path. Many tests loop over a table while the popups and preferences live on between
// rows, so a row first resets whatever the one before it may have changed. Language, render
// quality and the page opener are process-wide and are put back at the end.
const char* kStoreUrl = "https://example.org/store-test";

// Keeps the addresses in the order they were asked for and reports success, so nothing is opened
// outside the test. The view is copied into a string because the text it points to may not outlive
// the call.
struct UrlRecorder : engine::UrlOpener {
  std::vector<std::string> opened;
  bool open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
};

class SmallPopupsTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  UrlRecorder urls;
  SmallPopups popups;
  bool reviewSwitch = false;
  int soundChanges = 0;

  void SetUp() override {
    engine::setUrlOpener(&urls);
    // This language shows the English captions that the tests compare with, whatever the machine
    // running them is set to.
    engine::setLanguage(engine::Language::Other);
    SmallPopupsOptions o;
    o.settings.storePageUrl = kStoreUrl;
    // The switch is read through a callback, so a test can flip the member after the popups have
    // been built.
    o.reviewSwitch = [this] { return reviewSwitch; };
    o.onSoundChanged = [this] { ++soundChanges; };
    popups = BuildSmallPopups(world.w(), nullptr, std::move(o));
    frames(1);
  }
  void TearDown() override {
    engine::setUrlOpener(nullptr);
    engine::setLanguage(engine::Language::Other);
  }
  void frames(int n) { world.engine->run(n, 0.01f); }
  // Adding a half rounds to the nearest frame. Without it a quotient just under 70 for 0.7 seconds
  // would be cut to 69.
  void run(float seconds) { frames(static_cast<int>(seconds / 0.01f + 0.5f)); }
  engine::GameObject* find(const std::string& path) { return world.w().findPath("SmallPopups/" + path); }
  bool shown(const std::string& path) {
    engine::GameObject* o = find(path);
    // A path that finds nothing counts as not shown, and so does an object that is active itself
    // but sits under an inactive parent, such as a closed popup.
    return o && o->activeInHierarchy();
  }
  bool lit(int i) { return shown("RatePopup/Panel/Stars/Star" + std::to_string(i) + "/Lit"); }
  // Opens the rate popup and lets its open animation finish.
  void openRate() {
    popups.rate->Show();
    run(0.6f);
  }
};

TEST_F(SmallPopupsTest, RatingStoresOnlyAboveTheThirdStar) {
  struct Case {
    const char* name;
    // Stars count from 0, so index 2 is the third star and is not stored, while index 3 is the
    // fourth and is.
    int star;  // -1: rate without tapping
    bool stored;
  } cases[] = {{"first_star", 0, false}, {"third_star", 2, false}, {"fourth_star", 3, true},
               {"fifth_star", 4, true},  {"no_tap_is_top", -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row that stores the rating would otherwise leave the flag set for the next one.
    PM::SetHasRateGame(false);
    urls.opened.clear();
    openRate();
    if (c.star >= 0) popups.rate->OnClickStar(c.star);
    popups.rate->OnClick_Rate();
    run(0.7f);
    EXPECT_EQ(PM::HasRateGame(), c.stored);
    EXPECT_FALSE(popups.rate->IsShown());
    // The review switch is off in this fixture by default, so a stored rating leads to the store
    // page and a low one opens nothing.
    EXPECT_EQ(urls.opened.size(), c.stored ? 1u : 0u);
  }
}

TEST_F(SmallPopupsTest, AStarTapStopsThePulsesAndKeepsTheCloseButtonHidden) {
  // Untouched, the close button shows once every star has pulsed.
  openRate();
  EXPECT_NEAR(popups.rate->background->color.a, BasePopup::BACKGROUND_ALPHA, 1e-3);
  EXPECT_FALSE(shown("RatePopup/Panel/CloseButton"));
  // Waits 3.85 seconds in all: 0.55 for each of five stars and 1.1 more for the button to appear.
  run(5 * 0.55f + 1.1f);
  EXPECT_TRUE(shown("RatePopup/Panel/CloseButton"));
  popups.rate->OnClick_Later();
  run(0.7f);

  // Tapped in the middle of the pulses, it never shows; rate and later stay.
  openRate();
  // Half a second is short enough that the pulses are still running, which the next line confirms
  // before the tap.
  run(0.5f);
  EXPECT_TRUE(popups.rate->StarRoutineRunning());
  popups.rate->OnClickStar(1);
  run(5.0f);
  EXPECT_FALSE(popups.rate->StarRoutineRunning());
  EXPECT_FALSE(shown("RatePopup/Panel/CloseButton"));
  EXPECT_TRUE(shown("RatePopup/Panel/RateButton"));
  EXPECT_TRUE(shown("RatePopup/Panel/LaterButton"));
  for (int i = 0; i < popups.rate->StarCount(); ++i) {
    EXPECT_EQ(lit(i), i <= 1) << i;
    // A pulse changes the star's scale, so a tap in the middle of one has to bring it back to 1 or
    // the star would stay enlarged.
    EXPECT_FLOAT_EQ(find("RatePopup/Panel/Stars/Star" + std::to_string(i) + "/Lit")->transform().localScale().x, 1.0f);
  }
  // Later closes without a rating; the next opening lights every star again.
  popups.rate->OnClick_Later();
  run(0.7f);
  EXPECT_FALSE(PM::HasRateGame());
  openRate();
  for (int i = 0; i < popups.rate->StarCount(); ++i) EXPECT_TRUE(lit(i)) << i;
}

TEST_F(SmallPopupsTest, TheReviewSwitchPicksTheReviewCardOrTheStorePage) {
  struct Case {
    bool on;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on ? "switch on" : "switch off");
    reviewSwitch = c.on;
    urls.opened.clear();
    openRate();
    popups.rate->OnClickStar(4);
    popups.rate->OnClick_Rate();
    popups.rate->OnClick_Rate();  // a second press while closing changes nothing
    run(0.7f);
    EXPECT_EQ(popups.reviewCard->IsShown(), c.on);
    // The whole list is compared, so with the switch off the two presses must have opened the
    // store page exactly once.
    EXPECT_EQ(urls.opened, c.on ? std::vector<std::string>{} : std::vector<std::string>{kStoreUrl});
    if (c.on) {
      popups.reviewCard->OnClickStar(3);
      popups.reviewCard->OnClick_Submit();
      run(0.7f);
      EXPECT_FALSE(popups.reviewCard->IsShown());
      // The tap takes an index from 0 and the result is a number of stars, so tapping 3 submits 4.
      EXPECT_EQ(popups.reviewCard->SubmittedStars(), 4);
    }
  }
}

TEST_F(SmallPopupsTest, AReviewRequestThatFailsEndsSilently) {
  // The card is already up: the request fails and nothing else opens.
  popups.reviewCard->Show();
  run(0.6f);
  // The result starts as true, so a false afterwards can only have come from the callback.
  bool answered = false, ok = true;
  popups.review->RequestReviewFlow([&](bool r) {
    answered = true;
    ok = r;
  });
  frames(2);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(urls.opened.empty());
}

TEST_F(SmallPopupsTest, StarListsLongerThanSixAreCut) {
  struct Case {
    const char* json;
    int stars;
    bool problem;
  } cases[] = {{R"({"rateStars": 5})", 5, false},
               {R"({"rateStars": 6})", 6, false},
               {R"({"rateStars": 8})", 6, true},
               {R"({"rateStars": 0})", 1, true},
               {R"({"storePageUrl": "file:///etc/passwd"})", 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    JsonReport r("small_popups.json", true);
    const SmallPopupsSettings s = ReadSmallPopupsSettings(engine::Json::parse(c.json), r);
    // The count is held between 1 and 6: 8 becomes 6 and 0 becomes 1, both reported as problems.
    // The last row names no count and gets the default of 5.
    EXPECT_EQ(s.rateStars, c.stars);
    EXPECT_EQ(!r.ok(), c.problem);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The row with a file address must therefore end up with an https one.
    EXPECT_EQ(s.storePageUrl.rfind("https://", 0), 0u);
  }
  // At run time a longer list is warned about and only six stars are used.
  auto& o = world.w().create("LongRate");
  auto& rate = o.addComponent<RatePopup>();
  std::vector<engine::GameObject*> stars;
  for (int i = 0; i < 8; ++i) stars.push_back(&world.w().create("Star", &o));
  // The rate popup takes null for the parts it is not given here, so the limit on stars can be
  // tried without building the full panel.
  rate.Connect({nullptr, stars, nullptr, nullptr, kStoreUrl});
  EXPECT_EQ(rate.StarCount(), 6);
  EXPECT_FALSE(stars[7]->activeSelf());
}

TEST_F(SmallPopupsTest, SwitchesStoreTheInvertedFlagAndShowIt) {
  struct Case {
    const char* row;
    void (*turn)(SettingPopup&);
    bool (*flag)();
    int soundCalls;
  } cases[] = {{"SoundRow", [](SettingPopup& p) { p.TurnSound(); }, &PM::Sound, 1},
               {"VibrationRow", [](SettingPopup& p) { p.TurnVibration(); }, &PM::Vibration, 0},
               {"ReducedMotionRow", [](SettingPopup& p) { p.TurnReducedMotion(); }, &PM::ReducedMotion, 0}};
  popups.settings->Show();
  run(0.6f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string sw = std::string("SettingPopup/Panel/") + c.row + "/Switch/";
    // Two rounds turn the switch both ways and leave the flag as it was found.
    for (int round = 0; round < 2; ++round) {
      // Cleared before each turn, so the count belongs to that turn alone: 1 for the sound row and
      // 0 for the others.
      soundChanges = 0;
      const bool before = c.flag();
      EXPECT_EQ(shown(sw + "On"), before);
      c.turn(*popups.settings);
      EXPECT_EQ(c.flag(), !before);
      EXPECT_EQ(shown(sw + "On"), !before);
      EXPECT_EQ(shown(sw + "Off"), before);
      EXPECT_EQ(soundChanges, c.soundCalls);
    }
  }
}

// Each tap on a graphics choice stores the next step, shows only its caption and puts
// it in force for the renderer; a bad stored value shows as automatic.
TEST_F(SmallPopupsTest, GraphicsChoicesStepThroughTheirValuesAndApplyThem) {
  struct Case {
    const char* row;
    void (*next)(SettingPopup&);
    int (*stored)();
    std::vector<int> steps;  // from automatic
    int (*inForce)();
  } cases[] = {
      {"AntiAliasingRow", [](SettingPopup& p) { p.NextAntiAliasing(); }, &StoredAntiAliasing, {-1, 0, 2, 4},
       [] { return engine::RenderQuality::current().multisample; }},
      {"MeshDetailRow", [](SettingPopup& p) { p.NextMeshDetail(); }, &StoredMeshDetail, {-1, 0, 1},
       [] { return static_cast<int>(engine::RenderQuality::current().meshDetail); }},
  };
  PM::SetInt(PM::ANTI_ALIASING, 3);  // not a count the game draws with
  popups.settings->Show();
  run(0.6f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string pill = std::string("SettingPopup/Panel/") + c.row + "/Choice/Step";
    // Goes one past the end of the list, and the remainder wraps it to the start. Four
    // anti-aliasing values are read as -1, 0, 2, 4, -1, and the last tap then leaves 0 stored.
    for (std::size_t i = 0; i <= c.steps.size(); ++i) {
      const int now = c.steps[i % c.steps.size()];
      EXPECT_EQ(c.stored(), now);
      for (int v : c.steps) EXPECT_EQ(shown(pill + std::to_string(v)), v == now) << v;
      c.next(*popups.settings);
    }
  }
  // Both came round to automatic and one step on: off, low.
  EXPECT_EQ(StoredAntiAliasing(), 0);
  // This reads what the renderer uses now, not the stored number, so it shows that a tap also
  // applies the choice.
  EXPECT_EQ(cases[0].inForce(), 0);
  EXPECT_EQ(StoredMeshDetail(), 0);
  EXPECT_EQ(cases[1].inForce(), static_cast<int>(engine::MeshDetail::Low));
  // Render quality is shared by the whole process, so the defaults are put back for the tests that
  // follow.
  engine::RenderQuality::set({});
}

TEST_F(SmallPopupsTest, APickedLanguageIsStoredAndRewritesTheCaptions) {
  // A caption elsewhere on screen, and one on a hidden screen.
  auto& canvas = ui::canvas(world.w(), "Other", 1);
  engine::Text& shownText = ui::captioned(ui::text(ui::fill(world.w(), canvas, "Shown"), "", 40, {}), "settings_sound");
  auto& hidden = ui::fill(world.w(), canvas, "Hidden");
  engine::Text& hiddenText = ui::captioned(ui::text(hidden, "", 40, {}), "rate_later");
  hidden.setActive(false);
  // The captions were created with empty text, and one frame is enough for the visible one to be
  // filled in from its key.
  frames(1);
  EXPECT_EQ(shownText.text, "Sound");
  EXPECT_EQ(PM::PlayerLanguage(), "");

  struct Case {
    engine::Language language;
    const char* code;
    const char* sound;
    const char* later;
  } cases[] = {{engine::Language::French, "fr", "Son", "Plus tard"},
               {engine::Language::German, "de", "Ton", "Später"},
               {engine::Language::Other, "en", "Sound", "Later"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    popups.settings->ChooseLanguage(c.language);
    EXPECT_EQ(PM::PlayerLanguage(), c.code);
    EXPECT_EQ(engine::currentLanguage(), c.language);
    EXPECT_EQ(shownText.text, c.sound);
    // The hidden screen is never switched on here, so choosing a language has to rewrite inactive
    // captions too.
    EXPECT_EQ(hiddenText.text, c.later);
    EXPECT_EQ(shown(std::string("SettingPopup/Panel/Language_") + c.code + "/Picked"), false);  // popup closed
  }
  // The stored pick wins over the system's at the next launch, unless the command line names one.
  PM::SetPlayerLanguage("ja");
  engine::setLanguage(engine::Language::Other);
  // True means the command line has named a language, so the stored Japanese is ignored; the call
  // with false then applies it.
  ApplyStoredLanguage(true);
  EXPECT_EQ(engine::currentLanguage(), engine::Language::Other);
  ApplyStoredLanguage(false);
  EXPECT_EQ(engine::currentLanguage(), engine::Language::Japanese);
}

TEST_F(SmallPopupsTest, ReducedMotionCalmsShakesAndConfetti) {
  // The battle camera's shake.
  auto& camRoot = world.w().create("BattleCamera");
  PokemonCamera::Parts parts{};
  // Each view gets a camera of its own before Init receives the parts, since the shake is read
  // back from one of them.
  for (int v = 0; v < PokemonCamera::ViewCount; ++v)
    parts.cameras[static_cast<std::size_t>(v)] =
        &world.w().create("View", &camRoot).addComponent<engine::VirtualCamera>();
  auto& camera = camRoot.addComponent<PokemonCamera>();
  camera.Init(parts);
  // A confetti burst of 40.
  engine::Particles particles(*world.engine);
  engine::EffectDef burst;
  burst.name = "burst";
  burst.count = 40;
  burst.duration = 0.05f;
  burst.lifetime = engine::vec2(5.0f);
  // The capacity is worked out from the other fields, so it has to be computed after they are set.
  burst.capacity = burst.computeCapacity();

  struct Case {
    bool reduced;
    float amplitude;
    int pieces;
  } cases[] = {{false, 20.0f, 40}, {true, 20.0f * kReducedShakeScale, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reduced ? "reduced" : "full");
    PM::SetReducedMotion(c.reduced);
    PM::SetVibration(false);
    camera.Shake(20.0f);
    EXPECT_FLOAT_EQ(camera.Camera(PokemonCamera::SkillPlayer)->noise.amplitudeGain, c.amplitude);
    // Only the amplitude is scaled down. The frequency stays at 20 in both rows, so a calmer shake
    // is smaller but not slower.
    EXPECT_FLOAT_EQ(camera.Camera(PokemonCamera::SkillPlayer)->noise.frequencyGain, 20.0f);
    auto& o = world.w().create("Confetti");
    // The object stays off until the scale is set, so the burst starts with it in place. If it
    // were active already, the pieces could be counted out at full scale.
    o.setActive(false);
    auto& fx = o.addComponent<engine::ParticleEffect>(burst);
    fx.setCountScale(ConfettiScale());
    o.setActive(true);
    frames(2);
    // A reduced burst keeps a quarter of the pieces, 10 of 40. They live for 5 seconds, so none
    // has died after two frames, and a new object per row keeps the counts apart.
    EXPECT_EQ(fx.aliveCount(), c.pieces);
  }
}

#if PETLOOM_DEVELOPER_TOOLS
TEST_F(SmallPopupsTest, TheDeveloperLevelFieldStoresTheLabelMinusOne) {
  // The typed number is a label counted from 1, so 12 stores level 11. A typed 0 gives 0 and not
  // -1, and text without a number changes nothing.
  struct Case {
    const char* typed;
    int level;  // -1: unchanged
  } cases[] = {{"1", 0}, {"12", 11}, {"0", 0}, {"", -1}, {"-", -1}};
  engine::InputField* field = popups.cheat->levelInput.get();
  ASSERT_NE(field, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // No row stores 7, so finding it again afterwards shows that the level was left alone.
    PM::SetLevel(7);
    events.flow.clear();
    popups.cheat->Show();
    // Opening the popup must empty the field, or the text typed in the row before would run
    // together with the new one.
    EXPECT_EQ(field->text(), "");
    field->insert(c.typed);
    popups.cheat->OnGoToLevelClick();
    EXPECT_EQ(PM::Level(), c.level < 0 ? 7 : c.level);
    // The game restarts only when a level was taken from the field; rejected text must not trigger
    // it.
    EXPECT_EQ(events.count(IngameEventType::RestartGame), c.level < 0 ? 0 : 1);
    popups.cheat->Close();
    run(0.6f);
  }
}
#endif

}  // namespace
