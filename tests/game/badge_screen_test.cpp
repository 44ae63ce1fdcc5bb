// The badge screen on a headless world with five badges: the count text and colours
// from the stored collection (missing, short, long, damaged files), the award
// ceremony with its save, the challenge button and the collect-all notice, awards
// outside the list, and the screen opened from the main HUD.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/storage/memory_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/current_badge_data.h"
#include "game/data/game_configs_so.h"
#include "game/data/trainer_so.h"
#include "game/meta/badge_list.h"
#include "game/meta/badge_screen_build.h"
#include "game/meta/badges.h"
#include "game/meta/badges_controller.h"
#include "game/scenes/ui_build.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {

// Drives the badge screen frame by frame in a headless engine, then checks badge lists against
// trainer data with no engine running. Each screen test gets its own temporary data directory,
// writes the stored collection there as raw JSON, and calls Open for viewing or StartShowBadge for
// an award. Results are read back from the scene's text and renderer tints and from the saved
// file, so both what is shown and what is kept are covered. An accepted award holds its callback
// until OnClose, while a refused one runs it at once.
constexpr int kBadges = 5;

// Owns what the screen is given by address: looks goes into the build options as a pointer and
// prefs is installed globally. Both are members so that their addresses stay valid until TearDown
// has reset runtime.
class BadgeScreenTest : public ::testing::Test {
 protected:
  engine::MemoryPrefs prefs;
  std::unique_ptr<engine::Runtime> runtime;
  fs::path dir;
  std::vector<BadgeLook> looks;
  // Points into the runtime's world and is not owned here, so it must not be used after
  // runtime.reset().
  BadgesController* screen = nullptr;

  void SetUp() override {
    // The process id and test name keep tests running at the same time in separate directories.
    // The remove_all that follows clears what an earlier run with the same id may have left.
    dir = fs::temp_directory_path() / ("petloom-badgetest-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Storage and preferences are redirected before the runtime is made, so whatever reads them
    // while it starts already gets this test's copies.
    engine::files::setDataDir(dir);
    engine::setPrefs(&prefs);
    engine::Options o;
    o.headless = true;
    runtime = std::make_unique<engine::Runtime>(o);
    // Shapes cycle through three values, so badges 0 to 4 get 0, 1, 2, 0, 1. The list is filled
    // before its address goes to the build, because a later push_back could move the elements.
    for (int i = 0; i < kBadges; ++i)
      looks.push_back({"Badge " + std::to_string(i), static_cast<BadgeShape>(i % 3), ui::hex(0x40a0e0 + 0x101010 * i)});
    BadgeScreenOptions options;
    options.badges = &looks;
    screen = &BuildBadgeScreen(world(), ui::canvas(world(), "Canvas", 10), options);
    frame();
  }
  void TearDown() override {
    // The runtime goes first, while its preferences and data directory are still in place, so
    // anything it does on the way down lands in this test's storage. The directory is deleted
    // last.
    runtime.reset();
    engine::setPrefs(nullptr);
    engine::files::setDataDir({});
    fs::remove_all(dir);
  }

  engine::World& world() { return runtime->engine().world(); }
  void frame() { runtime->engine().frame(1.0f / 60.0f); }
  // Seconds are simulated, not real: 10 seconds are at most 600 frames of 1/60. The condition is
  // tested before each frame and once more after the last, so a state reached in the final frame
  // still counts.
  bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // The condition is never true, so the full time passes: 0.25 seconds are 15 frames.
  void run(float seconds) { runUntil([] { return false; }, seconds); }
  fs::path badgeFile() const { return dir / "BADGES" / "BADGES"; }
  // Replaces the whole file. The temporary stream closes at the end of its statement, so the text
  // is on disk before the caller opens the screen.
  void writeFile(const std::string& text) {
    fs::create_directories(badgeFile().parent_path());
    std::ofstream(badgeFile(), std::ios::binary) << text;
  }
  std::string progress() { return world().findPath("Canvas/BadgeScreen/Panel/Sheet/Progress")->getComponent<engine::Text>()->text; }
  // Each badge's colour rule as seen on its renderers: 'W' all white, 'B' all black, '?' mixed.
  std::string colours() {
    std::string out;
    for (int i = 0; i < kBadges; ++i) {
      std::vector<engine::ModelRenderer*> rs;
      world().findPath("BadgeStage/Badges/Badge " + std::to_string(i))->getComponentsInChildren(rs, true);
      // Both flags start from whether there are renderers at all, so a badge without a figure
      // reads '?' instead of passing as white. After that a single differing tint clears a flag.
      bool white = !rs.empty(), black = !rs.empty();
      for (auto* r : rs) {
        white = white && r->tint == engine::Color(1, 1, 1, 1);
        black = black && r->tint == engine::Color(0, 0, 0, 1);
      }
      out += white ? 'W' : black ? 'B' : '?';
    }
    return out;
  }
  engine::Button& challenge() {
    return *world().findPath("Canvas/BadgeScreen/Panel/Sheet/ChallengeButton")->getComponent<engine::Button>();
  }
  // Awards `id` and plays the ceremony until the close button shows.
  bool award(int id, int* closed) {
    // The callback keeps the pointer and runs at OnClose, after this helper has returned, so the
    // caller's counter must outlive the ceremony.
    screen->StartShowBadge(id, [closed] { ++*closed; });
    return runUntil([&] { return screen->CloseShown(); }, 10.0f);
  }
};

// All cases share one screen, so this also checks that Open reads the file afresh each time and
// carries nothing over from the case before.
TEST_F(BadgeScreenTest, TheCountAndColoursFollowTheStoredCollection) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    const char* text;
    const char* colours;
    bool warns;
  };
  // Positions missing from a short list count as locked, without a warning: [0,1] gives 1 / 5 and
  // BWBBB. Extra positions are left out of the count but do warn: [1,0,0,0,0,1,1] gives 1, not 3.
  // Unreadable data reads as an empty collection.
  const Case cases[] = {
      {"badges 0 and 2", R"({"data":[1,0,1,0,0]})", "2 / 5", "WBWBB", false},
      {"no file yet", nullptr, "0 / 5", "BBBBB", false},
      {"a shorter list (badges added since)", R"({"data":[0,1]})", "1 / 5", "BWBBB", false},
      {"badges past the list count for nothing", R"({"data":[1,0,0,0,0,1,1]})", "1 / 5", "WBBBB", true},
      {"not JSON", R"({"data":[1,1,)", "0 / 5", "BBBBB", true},
      {"data is not a list", R"({"data":"all"})", "0 / 5", "BBBBB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the "no file yet" case would find the file written by the case before it.
    fs::remove_all(dir / "BADGES");
    if (c.file) writeFile(c.file);
    // Made anew for each case and before Open, so it holds the warnings of this load alone.
    engine::LogCapture log;
    screen->Open();
    frame();
    EXPECT_EQ(progress(), c.text);
    EXPECT_EQ(colours(), c.colours);
    EXPECT_EQ(!log.warnings().empty(), c.warns);
    screen->OnClose();
  }
}

// Badge 0 is already stored, so the saved list {1, 1, 0, 0, 0} shows that the award adds to the
// collection instead of replacing it.
TEST_F(BadgeScreenTest, TheAwardSavesTheBadgeKeepsTheOthersAndHandsBackOnceAtClose) {
  writeFile(R"({"data":[1,0,0,0,0]})");
  int closed = 0;
  screen->StartShowBadge(1, [&] { ++closed; });
  frame();
  ASSERT_NE(screen->AwardCopy(), nullptr) << "the copy turns at the award spot first";
  EXPECT_FALSE(screen->CloseShown()) << "no way out while the badge is presented";
  // Read from storage one frame into the ceremony, so leaving the game halfway would not lose the
  // badge.
  EXPECT_EQ(LoadBadges(kBadges).data, (std::vector<int>{1, 1, 0, 0, 0})) << "saved before it is shown";
  ASSERT_TRUE(runUntil([&] { return screen->CloseShown(); }, 10.0f));
  EXPECT_EQ(progress(), "2 / 5");
  EXPECT_EQ(colours(), "WWBBB");
  // The end of the ceremony does not hand control back; that waits for the close.
  EXPECT_EQ(closed, 0);
  screen->OnClose();
  screen->OnClose();  // a second press on a closed screen changes nothing
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(screen->gameObject().activeSelf());
}

// The pulse and the notice follow different rules, which the second case separates. The pulse
// depends on the awarded badge being the last in the list, id 4 of 0 to 4, even with the others
// missing. The notice depends on whether one is still missing after the award.
TEST_F(BadgeScreenTest, TheLastBadgeMakesTheChallengePulseAndTheNoticeShowsWhileOneIsMissing) {
  struct Case {
    const char* name;
    const char* before;
    int awarded;
    bool pulses, notice;
  };
  const Case cases[] = {
      {"badge 1 of 5", R"({"data":[0,0,0,0,0]})", 1, false, true},
      {"the last badge, others missing", R"({"data":[0,0,0,0,0]})", 4, true, true},
      {"the last badge completes the set", R"({"data":[1,1,1,1,0]})", 4, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.before);
    // Set off by hand so that a value left by an earlier case cannot pass for this award's doing.
    challenge().interactable = false;
    int closed = 0;
    ASSERT_TRUE(award(c.awarded, &closed));
    EXPECT_EQ(screen->ChallengePulsing(), c.pulses);
    EXPECT_EQ(challenge().interactable, c.pulses) << "unchanged unless the last badge was won";
    const float scaleBefore = challenge().transform().localScale().x;
    // The comparison below is exact, which works because a button at rest keeps the very same
    // scale. The wait must not be a length at which the pulse is back at its starting size.
    run(0.25f);
    EXPECT_EQ(challenge().transform().localScale().x != scaleBefore, c.pulses);
    // In the first case the button is still not interactable here and the notice is expected all
    // the same.
    challenge().click();
    run(0.5f);
    EXPECT_EQ(screen->NoticeShown(), c.notice);
    screen->OnClose();
    EXPECT_EQ(closed, 1);
  }
}

// With five badges the valid ids are 0 to 4, so kBadges is the first one past the end. The
// callback has to run even on refusal, because the caller waits for it before going on.
TEST_F(BadgeScreenTest, AnAwardOutsideTheListIsRefusedWithOneWarningAndTheBattleGoesOn) {
  writeFile(R"({"data":[1,0,0,0,0]})");
  for (int id : {kBadges, -1, 1000}) {
    SCOPED_TRACE(id);
    engine::LogCapture log;
    int closed = 0;
    screen->StartShowBadge(id, [&] { ++closed; });
    EXPECT_EQ(closed, 1) << "handed back at once";
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(LoadBadges(kBadges).data, (std::vector<int>{1, 0, 0, 0, 0}));
  }
}

TEST_F(BadgeScreenTest, EachBadgeHoldsItsFigureFromTheBuildSoRecolouringBuildsNothing) {
  for (int i = 0; i < kBadges; ++i) {
    Badges* badge = world().findPath("BadgeStage/Badges/Badge " + std::to_string(i))->getComponent<Badges>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->materialTaken) << i;
    EXPECT_FALSE(badge->material.empty()) << i;
    badge->unlocked = i % 2 == 0;
    // Read after the path string is built and the badge is looked up, so the difference covers
    // Refresh alone.
    const std::uint64_t before = alloc_counter::count();
    badge->Refresh();
    EXPECT_EQ(alloc_counter::count(), before) << "badge " << i;
  }
  EXPECT_EQ(colours(), "WBWBW");
}

// Opening from the HUD has no ceremony, so the close button is there after one frame. The planted
// callback stands for one left over from an award, which must not run when the player closes the
// collection.
TEST_F(BadgeScreenTest, FromTheHudTheCollectionShowsAtOnceAndClosingRunsNoCallback) {
  writeFile(R"({"data":[0,0,1,0,0]})");
  int closed = 0;
  screen->OnCloseCallback = [&] { ++closed; };  // left by nobody: Open() clears it
  screen->Open();
  frame();
  EXPECT_TRUE(screen->CloseShown());
  EXPECT_EQ(screen->AwardCopy(), nullptr);
  EXPECT_EQ(progress(), "1 / 5");
  screen->Show();  // nothing is being presented: nothing moves
  EXPECT_TRUE(screen->CloseShown());
  screen->OnClose();
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(world().findPath("BadgeStage")->activeSelf()) << "the set is off while the screen is";
}

}  // namespace

namespace {

// Runs the content check on a small assets folder written for each case. An id equal to the number
// of badges is the first bad one: with three badges 3 is reported and 2 is not, while -1 asks for
// no badge and passes.
TEST(BadgeContent, ABadgeListShorterThanTheTrainersBadgesIsANamedError) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    std::vector<int> trainerBadges;
    std::vector<std::string> fragments;  // each must appear in some problem; none: no problem
  };
  const std::string three = R"({"badges":[{"shape":"medal"},{"shape":"gem"},{"shape":"shield"}]})";
  const Case cases[] = {
      {"every badge listed", three.c_str(), {0, 2, -1}, {}},
      {"trainer 1 awards badge 3 of 3", three.c_str(), {0, 3, -1}, {"trainer 1", "awards badge 3", "3 badges"}},
      {"an unknown shape", R"({"badges":[{"shape":"star"}]})", {0}, {"/badges/0/shape", "star"}},
      {"no file", nullptr, {0}, {"missing or not valid JSON", "0 badges, but trainer 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path assets = fs::temp_directory_path() / ("petloom-badgecontent-" + std::to_string(getpid()));
    fs::remove_all(assets);
    // An output stream does not create folders, so config must exist before the list is written.
    fs::create_directories(assets / "config");
    if (c.file) std::ofstream(assets / kBadgeListFile) << c.file;
    GameConfigsSO cfg;
    for (int b : c.trainerBadges) {
      auto t = std::make_shared<TrainerSO>();
      t->badgeID = b;
      // The position in this list is the trainer number in the messages, so the second entry is
      // reported as "trainer 1".
      cfg.trainerDatas.push_back(t);
    }
    std::vector<std::string> out;
    const int added = CheckBadgeContent(assets, cfg, out);
    // The list starts empty, so the returned count of added problems must equal its size.
    EXPECT_EQ(added, static_cast<int>(out.size()));
    if (c.fragments.empty()) {
      EXPECT_TRUE(out.empty()) << (out.empty() ? std::string() : out.front());
    }
    // Fragments may sit in different problems: a missing file gives one message about the file and
    // one about trainer 0's badge.
    for (const std::string& f : c.fragments) {
      bool found = false;
      for (const std::string& p : out) found = found || p.find(f) != std::string::npos;
      EXPECT_TRUE(found) << f;
    }
    fs::remove_all(assets);
  }
}

}  // namespace
