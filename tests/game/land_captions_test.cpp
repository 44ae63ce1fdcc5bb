// The land's screens in the player's language: every label a player reads on them is a
// caption that exists in every language and fits its box in each; the texts that are
// not captions carry numbers and signs only. Checked on the real land's screen tree.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/backend/sdl_window.h"
#include "engine/device/language.h"
#include "engine/render/backend/gl_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/land_settings.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/runner_test_support.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define PETLOOM_LSAN 1
#endif

using namespace petloom;

namespace {

// The land's screens as the game builds them, with the shipped settings.
struct LandScreens {
  runner_test::World world;
  std::unique_ptr<engine::UI> ui;
  runner_test::TestPools pools;
  RunnerSetup runner;
  LandSetup land;
  std::vector<engine::Text*> texts;

  LandScreens() {
    ui = std::make_unique<engine::UI>(*world.engine);
    pools = runner_test::AddTestPools(world.w());
    runner = BuildRunner(world.w(), nullptr, nullptr);
    LandSetupOptions options;
    options.settings = ShippedLandSettings();
    land = BuildEndgameLand(world.w(), nullptr, *runner.player, options);
    land.hudRoot->getComponentsInChildren(texts, true);
  }
};

std::string pathOf(const engine::GameObject& o) {
  std::string path = o.name();
  for (const engine::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// A word: two ASCII letters in a row ("x2" and a lone "X" are signs, not words).
bool hasWord(const std::string& s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(s[i])) && std::isalpha(static_cast<unsigned char>(s[i + 1])))
      return true;
  return false;
}

}  // namespace

TEST(LandCaptions, EveryLabelIsACaptionInEveryLanguage) {
  LandScreens screens;
  std::set<std::string> keys;
  for (engine::Text* text : screens.texts) {
    const std::string at = pathOf(text->gameObject());
    SCOPED_TRACE(at);
    auto* caption = text->gameObject().getComponent<LocalizationText>();
    if (!caption) {
      EXPECT_FALSE(hasWord(text->text)) << "a fixed text that is no caption: \"" << text->text << "\"";
      continue;
    }
    ASSERT_NE(caption->textData, nullptr);
    const LocalizationData& data = *caption->textData;
    if (data.key.empty()) {
      ADD_FAILURE() << "its caption file is missing";
      continue;
    }
    keys.insert(data.key);
    for (const auto& field : kLocalizationFields)
      EXPECT_FALSE((data.*field.member).empty()) << data.key << " has no " << field.name << " text";
  }
  // The walk reached the screens: the complete panel's title and claim, a shop popup's claim.
  for (const char* key : {"land_level_complete", "claim", "land_free_ad", "land_map"})
    EXPECT_TRUE(keys.count(key)) << key;
}

// The claim group appears by a delayed call 3 s after the panel; its labels are in the
// player's language from the first frame they are drawn, not one frame later.
TEST(LandCaptions, LabelsShownLaterAreWrittenBeforeTheirFirstFrame) {
  const engine::Language saved = engine::currentLanguage();
  engine::setLanguage(engine::Language::Russian);
  {
    LandScreens screens;
    auto paths = screens.world.straightPaths(2);
    screens.runner.player->Init(paths, {}, {});
    EndgameController& land = *screens.land.controller;
    land.InitEndgame(*screens.runner.player);
    land.PreStartEndgame();
    screens.world.runFor(2.0f);
    ASSERT_TRUE(land.InVisit());
    land.FinishEndgameEvent();

    engine::GameObject* claim = screens.land.hudRoot->findDeep("Claim");
    ASSERT_NE(claim, nullptr);
    engine::GameObject* label = claim->findDeep("ButtonClaim")->findDeep("Label");
    const std::string expected = LocalizationData::Load("claim")->ru;
    int frames = 0;
    while (!claim->activeInHierarchy() && frames++ < 600) screens.world.engine->frame(1.0f / 60.0f);
    ASSERT_TRUE(claim->activeInHierarchy()) << "the claim buttons never showed";
    EXPECT_EQ(label->getComponent<engine::Text>()->text, expected);
  }
  engine::setLanguage(saved);
}

namespace {

struct IgnoreDriverLeaks {
#ifdef PETLOOM_LSAN
  IgnoreDriverLeaks() { __lsan_disable(); }
  ~IgnoreDriverLeaks() { __lsan_enable(); }
#endif
};

// A small window whose renderer measures text with the game's own font and shaping.
struct MeasuringWindow {
  engine::SdlWindow window;
  std::unique_ptr<engine::Renderer> renderer;

  bool open() {
    IgnoreDriverLeaks ignore;
    engine::WindowConfig cfg;
    cfg.width = 360;
    cfg.height = 640;
    cfg.vsync = false;
    if (!window.open(cfg)) return false;
    renderer = engine::createGlRenderer();
    return renderer != nullptr;
  }
  ~MeasuringWindow() {
    renderer.reset();
    window.close();
  }
};

}  // namespace

// Measured with the game's own font and shaping, at each label's size, with its outline
// on both sides, against the width of its box less a little at each end, so that no
// label touches the rounded ends of its button.
TEST(LandCaptions, EveryCaptionFitsItsBoxInEveryLanguage) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  MeasuringWindow w;
  ASSERT_TRUE(w.open());
  engine::Renderer* renderer = w.renderer.get();
  LandScreens screens;
  int measured = 0;
  for (engine::Text* text : screens.texts) {
    auto* caption = text->gameObject().getComponent<LocalizationText>();
    auto* rect = text->gameObject().getComponent<engine::RectNode>();
    if (!caption || !caption->textData || !rect) continue;
    const float room = rect->rect().size.x * 0.92f;
    for (const auto& field : kLocalizationFields) {
      const std::string& s = (*caption->textData).*field.member;
      const float width = renderer->measureText(s, text->fontSize).x + 2.0f * text->outline;
      EXPECT_LE(width, room) << pathOf(text->gameObject()) << " in " << field.name << ": \"" << s << "\"";
      ++measured;
    }
  }
  EXPECT_GT(measured, 0);
}

// The egg area's texts are written by its countdown, not by a caption widget: each line
// of each language, with the longest time and the advert icon, fits the area's label.
TEST(LandCaptions, TheEggTextsFitTheEggAreaInEveryLanguage) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  MeasuringWindow w;
  ASSERT_TRUE(w.open());
  engine::Renderer* renderer = w.renderer.get();
  LandScreens screens;
  engine::GameObject* label = screens.land.root ? screens.land.root->findDeep("TimeLeft") : nullptr;
  ASSERT_NE(label, nullptr) << "the egg area's label";
  const float room = label->getComponent<engine::RectNode>()->rect().size.x;
  const engine::Text& text = *label->getComponent<engine::Text>();
  for (const char* key : {"egg_unlock_in", "egg_unlock_now"}) {
    const LocalizationData& caption = *LocalizationData::Load(key);
    for (const auto& field : kLocalizationFields) {
      std::string s = caption.*field.member;
      if (auto at = s.find('#'); at != std::string::npos) s.replace(at, 1, "23:59:59");
      if (auto at = s.find("<sprite=0>"); at != std::string::npos) s.replace(at, 10, "MM");  // the icon's width
      std::size_t from = 0;
      while (from <= s.size()) {
        const std::size_t end = std::min(s.find('\n', from), s.size());
        const std::string line = s.substr(from, end - from);
        const float width = renderer->measureText(line, text.fontSize).x + 2.0f * text.outline;
        EXPECT_LE(width, room) << key << " in " << field.name << ": \"" << line << "\" " << width << " of " << room;
        from = end + 1;
      }
    }
  }
}
