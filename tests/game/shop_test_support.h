#pragma once
// A small catalogue for the shop and pet-selection tests: skins and pets made here,
// pet saves in a scratch data folder, a memory store that notes its durable writes,
// and a headless world with tweens.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "tests/game/runner_test_support.h"
#include "tests/support/durable_recording_prefs.h"

namespace shop_test {

using test_support::DurableRecordingPrefs;

struct Catalogue {
  int skins = 6;         // skin 0 is owned from the start
  int pets = 8;          // 0..2 starters (followers, owned); 3 a nest pet
  std::vector<int> followers = {0, 1, 2, 5, 7};
};

class ShopFixture : public ::testing::Test {
 protected:
  runner_test::World world;
  DurableRecordingPrefs prefs;
  std::filesystem::path dir;

  void SetUp() override {
    engine::setPrefs(&prefs);
    dir = std::filesystem::temp_directory_path() /
          ("petloom-shop-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    engine::files::setDataDir(dir);
    MakeCatalogue({});
  }
  void TearDown() override {
    petloom::GameConfigsSO::ResetInstance();
    engine::files::setDataDir({});
    std::filesystem::remove_all(dir);
    engine::setPrefs(nullptr);
  }

  void MakeCatalogue(const Catalogue& c) {
    auto cfg = std::make_unique<petloom::GameConfigsSO>();
    for (int i = 0; i < c.skins; ++i) {
      auto s = std::make_shared<petloom::SkinSO>();
      s->skinData.id = i;
      s->skinData.isDefaultUnlock = i == 0;
      cfg->skinDatas.push_back(s);
    }
    for (int i = 0; i < c.pets; ++i) {
      auto p = std::make_shared<petloom::PetSO>();
      p->petID = i;
      p->petName = "Pet" + std::to_string(i);
      p->eggData.id = i;
      p->isUnlockDefault = i <= 2;
      p->isPetFollow = std::find(c.followers.begin(), c.followers.end(), i) != c.followers.end();
      cfg->petDatas.push_back(p);
    }
    petloom::GameConfigsSO::SetInstance(std::move(cfg));
  }
  static petloom::GameConfigsSO& cfg() { return petloom::GameConfigsSO::Instance(); }
  void OwnSkins(std::initializer_list<int> ids) {
    for (int id : ids) cfg().skinDatas[static_cast<size_t>(id)]->skinData.SetIsUnlocked(true);
  }
  void OwnPets(std::initializer_list<int> ids) {
    for (int id : ids) cfg().Pet(id)->SetIsPetUnlock(true);
  }
  void run(float seconds) { world.runFor(seconds, 0.01f); }
};

}  // namespace shop_test
