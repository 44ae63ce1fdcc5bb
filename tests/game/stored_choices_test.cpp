// The stored following pet, checked before the runner or a screen uses it: an owned
// follower follows; anything else falls back to the first pet the player picked when
// that one can follow, else to no pet; each bad value is reported once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/memory_prefs.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/stored_choices.h"

using namespace petloom;

namespace {

class StoredPetFollowTest : public ::testing::Test {
 protected:
  engine::MemoryPrefs store;
  GameConfigsSO config;
  // Pet 0: an owned follower; 1: a follower not owned; 2: an owned nest pet (not a follower);
  // 3: another owned follower.
  void SetUp() override {
    engine::setPrefs(&store);
    const bool follower[] = {true, true, false, true};
    const bool owned[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
      auto pet = std::make_shared<PetSO>();
      pet->petID = i;
      pet->petName = "Pet" + std::to_string(i);
      pet->isPetFollow = follower[i];
      pet->isUnlockDefault = owned[i];
      config.petDatas.push_back(pet);
    }
  }
  void TearDown() override { engine::setPrefs(nullptr); }
};

TEST_F(StoredPetFollowTest, ABadChoiceFallsBackToTheFirstPetWhenItCanFollowElseToNone) {
  struct Case {
    const char* name;
    int stored, first;
    int expected;
    const char* warning;  // nullptr: no warning
  } cases[] = {
      {"an owned follower", 3, 0, 3, nullptr},
      {"past the catalogue, first pet follows", 40, 0, 0, "the first pet 0 follows instead"},
      {"negative, first pet follows", -2, 3, 3, "the first pet 3 follows instead"},
      {"not owned, first pet follows", 1, 0, 0, "is not owned"},
      {"not a follower, first pet follows", 2, 0, 0, "is not a follower pet"},
      {"past the catalogue, no first pet", 41, -1, -1, "no pet follows the cart"},
      {"past the catalogue, first pet not owned", 42, 1, -1, "no pet follows the cart"},
      {"past the catalogue, first pet past it too", 43, 99, -1, "no pet follows the cart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferencesManager::SetCurrentPetFollow(c.stored);
    PreferencesManager::SetFirstMonsterId(c.first);
    // A first pet was kept with its own unlock flag (a starter's default stops
    // counting once a first pet is chosen).
    for (auto& p : config.petDatas) p->SetIsPetUnlock(p->petID == c.first && p->isUnlockDefault);
    engine::LogCapture log;
    EXPECT_EQ(ValidCurrentPetFollow(config), c.expected);
    if (c.warning) {
      ASSERT_EQ(log.warnings().size(), 1u);
      EXPECT_TRUE(log.contains(engine::LogLevel::Warn, c.warning)) << log.warnings().front();
    } else {
      EXPECT_TRUE(log.warnings().empty());
    }
    // Read again (every frame of a screen): the same answer, no second warning.
    EXPECT_EQ(ValidCurrentPetFollow(config), c.expected);
    EXPECT_LE(log.warnings().size(), 1u);
    EXPECT_EQ(PreferencesManager::CurrentPetFollow(), c.stored) << "the store is left alone";
  }
}

}  // namespace
