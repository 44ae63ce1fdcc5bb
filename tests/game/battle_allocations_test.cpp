// A battle's frames allocate nothing once a battle of its kind has been seen: the whole
// game headless, the battle bot opening and playing its battles from the main scene,
// operator new counted on the game's thread from the frame after the battle scene's
// first frame (the one that starts it) to the frame the end screen shows. The first
// battle of a kind still meets things for the first time (its count is printed). Building the scene is its load and is not
// counted. Preferences live in memory, so a stored choice is no database write.
// The frame Fight is pressed in (time runs again) is counted apart, to tell a line-up
// made late from the rest of the fight.
// PETLOOM_ALLOC_TRACE=1 prints a backtrace of each allocation counted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "game/battle/battle_bot.h"
#include "game/battle/pokemon_endgame_screen.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"
#include "tests/support/alloc_counter.h"

namespace {

using Manager = petloom::SingletonSceneManager;

// What one battle's frames allocated.
struct BattleCount {
  int frames = 0;  // frames counted
  std::uint64_t allocations = 0;       // in every counted frame but Fight's
  std::uint64_t fightAllocations = 0;  // in the frame Fight was pressed in
  bool fightSeen = false;
  std::vector<std::string> where;  // "frame F: N" for each frame that allocated
  bool reachedEnd = false;
};

class BattleAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("petloom-battlealloc-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    engine::files::setDataDir(dataDir_);
    engine::setPrefs(&prefs_);
    for (auto& p : petloom::GameConfigsSO::Instance().petDatas) saved_.push_back(p->currentPetData);
  }
  void TearDown() override {
    auto& pets = petloom::GameConfigsSO::Instance().petDatas;
    for (std::size_t i = 0; i < saved_.size(); ++i) pets[i]->currentPetData = saved_[i];
    engine::setPrefs(nullptr);
    engine::files::setDataDir({});
    std::filesystem::remove_all(dataDir_);
    engine::Application::resetQuit();
  }

  // Plays `battles` battles of `request` with the bot and counts each one's frames.
  std::vector<BattleCount> play(const std::string& request, int battles) {
    engine::Options o;
    o.headless = true;
    o.autoplay = true;
    o.battle = request;
    o.battles = battles;
    o.seed = 1;
    o.seedGiven = true;
    petloom::setGameOptions(o);
    petloom::registerScenes();
    engine::Rng::seedAll(o.seed);
    engine::Application::resetQuit();
    const bool trace = std::getenv("PETLOOM_ALLOC_TRACE") != nullptr;

    std::vector<BattleCount> counts;
    engine::Runtime rt(o);
    rt.engine().scenes().loadScene("GameplayScene");
    rt.engine().frame(o.fixedDt);
    engine::Ref<petloom::PokemonGameplay> battle;     // the battle being counted
    engine::Ref<petloom::PokemonEndgameScreen> end;  // its end screen
    int framesSeen = 0;  // whole frames the battle has run
    bool over = false;   // its end screen has shown
    const int guard = static_cast<int>(battles * 600.0f / o.fixedDt);
    for (int n = 0; n < guard && !engine::Application::quitRequested(); ++n) {
      petloom::PokemonGameplay* g = petloom::PokemonGameplay::Instance();
      const bool loaded = Manager::HasInstance() && Manager::Instance()->State() == Manager::BattleState::Loaded;
      if (g && loaded && g != battle.get()) {
        battle.reset(g);
        end.reset(rt.engine().world().findFirst<petloom::PokemonEndgameScreen>());
        if (!end) {
          std::vector<petloom::PokemonEndgameScreen*> all;
          rt.engine().world().findAll(all, true);
          for (auto* e : all)
            if (e->gameObject().sceneId() == g->gameObject().sceneId()) end.reset(e);
        }
        framesSeen = 0;
        over = false;
        counts.emplace_back();
        counts.back().where.reserve(64);
      }
      if (battle && !over && end && end->gameObject().activeInHierarchy()) {
        over = true;
        counts.back().reachedEnd = true;
      }
      // The battle scene's first frame (its start step: line-ups, versus screen) is
      // still its load; the frames after it, up to the end screen, are the battle.
      const bool counted = battle && loaded && !over && framesSeen >= 1;
      if (counted && trace) alloc_counter::setTrace(true);
      const bool stopped = engine::Time::timeScale() == 0.0f;
      const std::uint64_t before = alloc_counter::threadCount();
      rt.engine().frame(o.fixedDt);
      const std::uint64_t made = alloc_counter::threadCount() - before;
      alloc_counter::setTrace(false);
      if (battle) ++framesSeen;
      if (!counted) continue;
      BattleCount& c = counts.back();
      ++c.frames;
      if (stopped && engine::Time::timeScale() > 0.0f && !c.fightSeen) {
        c.fightSeen = true;
        c.fightAllocations = made;
        continue;
      }
      c.allocations += made;
      if (made > 0 && c.where.size() < 64)
        c.where.push_back("frame " + std::to_string(framesSeen) + ": " + std::to_string(made));
    }
    return counts;
  }

  static std::string describe(const BattleCount& c) {
    std::string s;
    for (const auto& w : c.where) s += w + "\n";
    return s;
  }

  // Every battle ran through Fight to its end screen; those after the first allocated
  // nothing on the way, the Fight frame included.
  static void expectNoAllocations(const std::vector<BattleCount>& counts, std::size_t battles) {
    ASSERT_EQ(counts.size(), battles);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      SCOPED_TRACE("battle " + std::to_string(i + 1));
      EXPECT_TRUE(counts[i].reachedEnd);
      EXPECT_TRUE(counts[i].fightSeen);
      EXPECT_GT(counts[i].frames, 600);  // a real fight, not a battle left at once
      if (i == 0) {
        std::printf("first battle: %llu allocations in %d frames, %llu at Fight\n%s",
                    static_cast<unsigned long long>(counts[i].allocations), counts[i].frames,
                    static_cast<unsigned long long>(counts[i].fightAllocations), describe(counts[i]).c_str());
        continue;
      }
      EXPECT_EQ(counts[i].allocations, 0u) << describe(counts[i]);
      EXPECT_EQ(counts[i].fightAllocations, 0u);
    }
  }

  std::filesystem::path dataDir_;
  engine::MemoryPrefs prefs_;
  std::vector<petloom::CurrentPetData> saved_;
};

TEST_F(BattleAllocationTest, LaterPvpBattlesAllocateNothingFromTheirSecondFrameToTheEndScreen) {
  ASSERT_TRUE(alloc_counter::installed());
  expectNoAllocations(play("pvp", 3), 3);
}

// Trainer 9 gives no badge (the badge ceremony is a save, apart from the fight). Two
// battles: in a third the advert service's retry after a failed load lands mid-fight.
TEST_F(BattleAllocationTest, LaterTrainerBattlesAllocateNothingFromTheirSecondFrameToTheEndScreen) {
  ASSERT_TRUE(alloc_counter::installed());
  expectNoAllocations(play("trainer:9", 2), 2);
}

}  // namespace
