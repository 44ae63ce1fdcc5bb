// Localized captions: the language table, empty fields, missing widgets, caption
// assets with missing fields, and the shipped captions.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/device/language.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "game/core/localization_data.h"
#include "game/core/localization_text.h"
#include "game/core/singleton_config_asset.h"

using namespace petloom;
using engine::Language;
using engine::LogCapture;

namespace {

// Every field holds its own name, so the chosen field is visible in the caption.
std::shared_ptr<LocalizationData> namedFields() {
  auto data = std::make_shared<LocalizationData>();
  data->key = "probe";
  for (const auto& f : kLocalizationFields) (*data).*f.member = "text-" + std::string(f.name);
  return data;
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = engine::currentLanguage(); }
  void TearDown() override { engine::setLanguage(saved_); }

  // A text widget with a caption, through its start step.
  std::string captionShown(std::shared_ptr<const LocalizationData> data, Language language) {
    engine::setLanguage(language);
    auto& obj = engine.world().create("Label");
    auto& text = obj.addComponent<engine::Text>("placeholder");
    obj.addComponent<LocalizationText>(std::move(data));
    engine.frame(0.016f);
    return text.text;
  }

  engine::Engine engine;
  Language saved_ = Language::Other;
};

}  // namespace

TEST_F(LocalizationTest, SystemLanguageChoosesItsField) {
  struct Case {
    const char* code;  // as the device (or --lang) reports it
    const char* field;
  };
  const std::vector<Case> cases = {
      {"ar", "ar"}, {"fr_FR.UTF-8", "fr"}, {"de", "de"}, {"it", "it"}, {"ja", "ja"},   {"ko", "ko"},
      {"pt-BR", "pt"}, {"ru", "ru"},     {"es", "es"}, {"th", "th"}, {"vi", "vi"},
      // No system language selects the Chinese or Hindi fields: they read English.
      {"zh_CN", "en"}, {"hi", "en"}, {"en_US", "en"}, {"nl", "en"}, {"C", "en"},
  };
  const auto data = namedFields();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(captionShown(data, engine::languageFromCode(c.code)), "text-" + std::string(c.field));
  }
}

TEST_F(LocalizationTest, AnEmptyFieldGivesAnEmptyCaptionWithoutFallingBackToEnglish) {
  auto data = namedFields();
  data->ja.clear();
  EXPECT_EQ(captionShown(data, Language::Japanese), "");
}

TEST_F(LocalizationTest, WithoutATextWidgetNothingIsWritten) {
  engine::setLanguage(Language::French);
  auto& obj = engine.world().create("NoLabel");
  auto& loc = obj.addComponent<LocalizationText>(namedFields());
  LogCapture log;
  engine.frame(0.016f);
  EXPECT_EQ(loc.text, nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LocalizationTest, TheCaptionIsWrittenOnceAtStartUp) {
  engine::setLanguage(Language::German);
  auto& obj = engine.world().create("Label");
  auto& text = obj.addComponent<engine::Text>("placeholder");
  obj.addComponent<LocalizationText>(namedFields());
  engine.frame(0.016f);
  engine::setLanguage(Language::Spanish);
  engine.run(3, 0.016f);
  EXPECT_EQ(text.text, "text-de");
}

TEST(LocalizationAsset, MissingOrWrongLanguageFieldsAreReportedAndLeftEmpty) {
  const auto root = engine::Json::parse(R"({"key": "claim", "en": "Claim", "fr": "Récupérer", "de": 5})");
  LogCapture log;
  const LocalizationData data = LocalizationData::FromJson(root, "captions/claim.json");
  EXPECT_EQ(data.key, "claim");
  EXPECT_EQ(data.en, "Claim");
  EXPECT_EQ(data.fr, "Récupérer");
  EXPECT_EQ(data.de, "");
  EXPECT_EQ(data.th, "");
  EXPECT_EQ(data.ForLanguage(Language::Thai), "");
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "captions/claim.json: field 'de' is not text"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "captions/claim.json: field 'th' is missing"));
  EXPECT_EQ(log.warnings().size(), 12u);  // de wrong; vi ko ja pt hi ar ru it es zh th missing
}

TEST(LocalizationAsset, AMissingCaptionFileIsReportedOnceAndEmpty) {
  // Loads are cached for the process: a fresh name for each run of this test.
  static int run = 0;
  const std::string name = "no_such_caption_" + std::to_string(++run);
  LogCapture log;
  const auto data = LocalizationData::Load(name);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ForLanguage(Language::Other), "");
  EXPECT_EQ(LocalizationData::Load(name), data);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "captions/" + name + ".json: caption asset missing"));
}

TEST(LocalizationAsset, ShippedCaptionsFillEveryLanguage) {
  const auto dir = assetsDir() / "captions";
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    LogCapture log;
    const auto data = LocalizationData::Load(name);
    EXPECT_TRUE(log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_EQ(data->key, name);
    keys.insert(data->key);
    std::set<std::string> distinctNonLatin;
    for (const auto& f : kLocalizationFields) {
      const std::string& text = (*data).*f.member;
      EXPECT_FALSE(text.empty()) << f.name;
      if (f.name == "ja" || f.name == "ko" || f.name == "zh" || f.name == "th" || f.name == "ar" ||
          f.name == "hi" || f.name == "ru")
        distinctNonLatin.insert(text);
    }
    // Scripts differ, so an untranslated copy of one field into others shows here.
    EXPECT_EQ(distinctNonLatin.size(), 7u);
  }
  for (const char* needed : {"tap_to_start", "hold_to_run", "loading", "level", "tap_to_continue", "restart", "lose",
                             "win", "claim"})
    EXPECT_TRUE(keys.count(needed)) << needed;
}
