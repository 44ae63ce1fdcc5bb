// The anti-aliasing and mesh-detail settings: what each stored value reads as, one
// warning naming the key for a value the game cannot use, the command line winning
// for its run, and the switches' cycle.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/core/graphics_settings.h"
#include "game/data/preferences_manager.h"
#include "game/scenes/game_options.h"

using namespace petloom;
using PM = PreferencesManager;

namespace {

struct GraphicsSettingsTest : ::testing::Test {
  engine::MemoryPrefs store;
  engine::Options saved = gameOptions();
  void SetUp() override {
    engine::setPrefs(&store);
    setGameOptions(engine::Options{});
  }
  void TearDown() override {
    engine::setPrefs(nullptr);
    setGameOptions(saved);
    engine::RenderQuality::set({});
  }
};

}  // namespace

TEST_F(GraphicsSettingsTest, StoredValuesReadBackAndBadOnesAreAutomaticWithOneWarning) {
  const struct Case {
    const char* what;
    std::string_view key;
    int (*read)();
    int stored;  // what is in the store
    int read_as;
    bool warned;
  } cases[] = {
      {"anti-aliasing off", PM::ANTI_ALIASING, &StoredAntiAliasing, 0, 0, false},
      {"anti-aliasing 2x", PM::ANTI_ALIASING, &StoredAntiAliasing, 2, 2, false},
      {"anti-aliasing 4x", PM::ANTI_ALIASING, &StoredAntiAliasing, 4, 4, false},
      {"anti-aliasing automatic", PM::ANTI_ALIASING, &StoredAntiAliasing, -1, -1, false},
      {"anti-aliasing 3 samples", PM::ANTI_ALIASING, &StoredAntiAliasing, 3, -1, true},
      {"anti-aliasing 16 samples", PM::ANTI_ALIASING, &StoredAntiAliasing, 16, -1, true},
      {"anti-aliasing negative", PM::ANTI_ALIASING, &StoredAntiAliasing, -7, -1, true},
      {"mesh detail low", PM::MESH_DETAIL, &StoredMeshDetail, 0, 0, false},
      {"mesh detail high", PM::MESH_DETAIL, &StoredMeshDetail, 1, 1, false},
      {"mesh detail 2", PM::MESH_DETAIL, &StoredMeshDetail, 2, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    store.setInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.read_as);
    EXPECT_EQ(c.read(), c.read_as);  // read again: still one warning
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(warnings[0].find(std::string(c.key)), std::string::npos) << warnings[0];
    }
  }
}

TEST_F(GraphicsSettingsTest, NothingStoredIsAutomaticAndTextIsReplacedByAutomatic) {
  EXPECT_EQ(StoredAntiAliasing(), kAutomaticGraphics);
  EXPECT_EQ(StoredMeshDetail(), kAutomaticGraphics);
  // A value of the wrong type (text where a number belongs) reads as automatic too.
  store.setString(PM::ANTI_ALIASING, "4x");
  EXPECT_EQ(StoredAntiAliasing(), kAutomaticGraphics);
  // What the store is asked to keep is always one the game reads back.
  StoreAntiAliasing(8);
  EXPECT_EQ(store.getInt(PM::ANTI_ALIASING, 99), kAutomaticGraphics);
  StoreMeshDetail(0);
  EXPECT_EQ(StoredMeshDetail(), 0);
}

TEST_F(GraphicsSettingsTest, AppliedSettingsReachTheRenderQualityAndTheCommandLineWins) {
  StoreAntiAliasing(2);
  StoreMeshDetail(0);
  ApplyGraphicsSettings();
  EXPECT_EQ(engine::RenderQuality::current().multisample, 2);
  EXPECT_EQ(engine::RenderQuality::current().meshDetail, engine::MeshDetail::Low);

  engine::Options o;
  o.antiAliasing = 0;
  o.meshDetail = 1;
  setGameOptions(o);
  ApplyGraphicsSettings();
  EXPECT_EQ(engine::RenderQuality::current().multisample, 0);
  EXPECT_EQ(engine::RenderQuality::current().meshDetail, engine::MeshDetail::High);
  EXPECT_EQ(StoredAntiAliasing(), 2);  // the run's choice is not stored
}

TEST(GraphicsSettingsCycle, EveryStepIsVisitedAndComesBackToAutomatic) {
  int aa = kAutomaticGraphics, detail = kAutomaticGraphics;
  std::string aaSeen, detailSeen;
  for (int i = 0; i < 4; ++i) aaSeen += std::to_string(aa = NextAntiAliasing(aa)) + " ";
  for (int i = 0; i < 3; ++i) detailSeen += std::to_string(detail = NextMeshDetail(detail)) + " ";
  EXPECT_EQ(aaSeen, "0 2 4 -1 ");
  EXPECT_EQ(detailSeen, "0 1 -1 ");
}
