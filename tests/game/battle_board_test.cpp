// The pvp ranking board: eight rows around the stored place, "You" on the player's
// row, the count to the new place with the rows scrolling, and a place never below 1;
// and the battle's content rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/device/language.h"
#include "game/battle/battle_content_check.h"
#include "game/battle/battle_exit.h"
#include "game/battle/pvp_names.h"
#include "game/core/singleton_config_asset.h"
#include "game/battle/pokemon_fake_leaderboard.h"
#include "game/data/preferences_manager.h"
#include "tests/game/battle_test_support.h"
#include "tests/game/content_copy.h"

using namespace petloom;
using namespace battle_test;
using PM = PreferencesManager;

namespace {

// Shows the pvp ranking board inside a real pvp battle and checks its rows, names and stored
// place. showBoard stores a place, opens the battle, lets time run and switches the board on.
// UpRank or DownRank then starts a count that runCount waits out, after which rows are looked up
// by the rank they show, because scrolling changes which row object stands where. The place in the
// preferences links one battle to the next. Two further tests need no battle and feed faulty JSON
// to the name loader and the content check.
struct BoardTest : BattleTest {
  PokemonFakeLeaderboard* board = nullptr;
  std::vector<std::string> problems_;
  // A pvp battle's board, shown with the place stored at that moment.
  void showBoard(int stored) {
    // Zero leaves the preferences alone, so the default place is read. The place has to be stored
    // before the battle opens, since the board takes it from there.
    if (stored > 0) PM::SetPlayerRanking(stored);
    openPvp();
    // The versus screen holds the time scale at 0, and this helper skips the fight that would set
    // it back to 1.
    engine::Time::setTimeScale(1.0f);  // as after the fight
    std::vector<PokemonFakeLeaderboard*> all;
    // The board is still switched off here, so the search has to include inactive objects.
    world().findAll(all, true);
    ASSERT_EQ(all.size(), 1u);
    board = all[0];
    board->gameObject().parent()->setActive(true);  // the end screen it stands on
    board->gameObject().setActive(true);
  }
  int rowShowing(int rank) const {
    for (int i = 0; i < PokemonFakeLeaderboard::kRows; ++i)
      if (board->Elements()[static_cast<std::size_t>(i)]->rank == rank) return board->Elements()[static_cast<std::size_t>(i)]->index;
    return -1;
  }
  // Looks a row up by its shown rank and returns null if no row shows it. The row's index is its
  // place on the board from the top, which is not the same as its position in Elements().
  PokemonFakeLeaderboardElement* row(int rank) const {
    for (auto* e : board->Elements())
      if (e->rank == rank) return e;
    return nullptr;
  }
  void runCount() {
    // The count starts after a short delay. Asking Counting() before then could find it false and
    // end the wait before anything had moved.
    run(0.6f);
    ASSERT_TRUE(runUntil([&] { return !board->Counting(); }, 10.0f));
  }
};

}  // namespace

// Places grow by one per row down the board: with the player's 9399 at index 3, 9398 stands at
// index 2 and 9400 at index 4. The arrows stay hidden until a place changes.
TEST_F(BoardTest, AFreshInstallShowsThePlayerOnTheFourthRow) {
  showBoard(0);
  EXPECT_EQ(board->currentRank(), 9399);
  EXPECT_EQ(row(9399)->index, 3);
  EXPECT_EQ(row(9399)->Name(), "You");
  EXPECT_EQ(row(9398)->index, 2);
  EXPECT_EQ(row(9400)->index, 4);
  EXPECT_EQ(row(9400)->RankText(), "#9400");
  EXPECT_NE(row(9400)->Name(), "You");
  EXPECT_FALSE(row(9400)->Name().empty());
  EXPECT_FALSE(row(9399)->UpShown() || row(9399)->DownShown());
}

// In every script the player's row reads the language's own word, and the other rows
// carry names written in it (the Latin list is kept for Latin-alphabet languages).
TEST_F(BoardTest, ThePlayerAndTheOtherRowsReadInTheGamesLanguage) {
  // The overload without a language gives the shared list, which serves as the yardstick: a name
  // found in it means the board fell back to that list.
  const std::vector<std::string> latin = LoadPvpNames(assetsDir() / "config" / "pvp_names.json", problems_);
  const struct {
    engine::Language language;
    const char* you;
    bool ownNames;
  } cases[] = {
      {engine::Language::Japanese, "あなた", true}, {engine::Language::Arabic, "أنت", true},
      {engine::Language::Thai, "คุณ", true},       {engine::Language::Russian, "Вы", true},
      {engine::Language::French, "Toi", false},     {engine::Language::Other, "You", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(engine::languageCode(c.language)));
    // Set before the battle opens, so the board is built and named in this language.
    engine::setLanguage(c.language);
    showBoard(0);
    EXPECT_EQ(row(9399)->Name(), c.you);
    const std::string other = row(9400)->Name();
    const bool inLatin = std::find(latin.begin(), latin.end(), other) != latin.end();
    EXPECT_EQ(inLatin, !c.ownNames) << other;
    // Each language needs a freshly built board, and showBoard expects exactly one in the world,
    // so the battle is left before the next pass.
    BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
    expectBackInMainScene();
  }
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST(PvpNameLists, ALanguageReadsItsOwnListAndABadOneFallsBackToTheShared) {
  const auto file = std::filesystem::temp_directory_path() / ("petloom_pvp_names_" + std::to_string(::getpid()) + ".json");
  {
    // The file holds four faults: ru has a number and an empty string, which leaves its list with
    // nothing usable, and th is a string where a list belongs. The inner scope closes the stream
    // so the text is written out before it is loaded.
    std::ofstream out(file);
    out << R"({"names": ["Ada", "Ben"], "byLanguage": {"ja": ["ユイ"], "ru": [3, ""], "th": "สมชาย"}})";
  }
  const struct {
    const char* language;
    std::vector<std::string> names;
  } cases[] = {{"", {"Ada", "Ben"}}, {"ja", {"ユイ"}}, {"ko", {"Ada", "Ben"}}, {"ru", {"Ada", "Ben"}}, {"th", {"Ada", "Ben"}}};
  // A language with no entry, such as ko, quietly gets the shared names. ru and th get them too
  // because their own lists cannot be used.
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    EXPECT_EQ(LoadPvpNames(file, c.language, problems), c.names) << c.language;
    // Every list of the file is checked whichever language is asked for.
    ASSERT_EQ(problems.size(), 4u) << c.language;
    EXPECT_NE(problems[0].find("/byLanguage/ru/0"), std::string::npos) << problems[0];
    EXPECT_NE(problems[2].find("/byLanguage/ru: the list is empty"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("/byLanguage/th: must be a list"), std::string::npos) << problems[3];
  }
  std::filesystem::remove(file);
}

// From place 25, a climb of 30 would end at -5, so 1 is stored. The number being counted and the
// real place part ways here: playerRank stops at 3 while currentRank() gives 1.
TEST_F(BoardTest, AWinNearTheTopStoresOneAndTheCountStopsAtThree) {
  showBoard(25);
  board->UpRank(30);
  run(0.55f);
  EXPECT_EQ(PM::PlayerRanking(), 1) << "stored as soon as the count starts";
  runCount();
  EXPECT_EQ(board->playerRank, 3);
  EXPECT_EQ(board->currentRank(), 1);
}

// From 9399, a loss of 10 places ends at 9409. With eight rows the scroll goes round the board
// more than once, so the player's final row need not be the object that started as the player's.
TEST_F(BoardTest, ALossCountsUpOnePlacePerRowMoveAndTheWrappedRowIsYou) {
  showBoard(9399);
  std::vector<float> startY;
  for (auto* e : board->Elements()) startY.push_back(e->Y());
  board->DownRank(10);
  runCount();
  EXPECT_EQ(PM::PlayerRanking(), 9409);
  EXPECT_EQ(board->playerRank, 9409);
  // Ten moves up, wrapping at the top: every row went 10 places (mod 8) up the list.
  for (auto* e : board->Elements()) EXPECT_EQ(e->Y(), board->originYs()[static_cast<std::size_t>(e->index)]);
  PokemonFakeLeaderboardElement* you = row(9409);
  ASSERT_NE(you, nullptr) << "the row that wrapped onto the new place";
  EXPECT_EQ(you->Name(), "You");
  EXPECT_TRUE(you->DownShown());
  EXPECT_FALSE(you->UpShown());
  int yous = 0;
  // Each match adds one to the total. Exactly one means the row that used to be the player's gave
  // up the name when another took it.
  for (auto* e : board->Elements()) yous += e->Name() == "You";
  EXPECT_EQ(yous, 1);
}

TEST_F(BoardTest, ACorruptStoredPlaceReadsAsOne) {
  showBoard(0);
  // Written straight to the preferences, because showBoard stores positive places and would skip
  // this one. The board already on screen has read its place, so a second battle is needed to see
  // the effect.
  PM::SetPlayerRanking(-40);
  board->gameObject().setActive(false);
  std::vector<PokemonFakeLeaderboard*> all;
  // A fresh board of a fresh battle reads the stored place again.
  find<PokemonVersusScreen>()->OnClick_NoThanks();
  expectBackInMainScene();
  openPvp();
  engine::Time::setTimeScale(1.0f);
  world().findAll(all, true);
  ASSERT_EQ(all.size(), 1u);
  all[0]->gameObject().parent()->setActive(true);
  all[0]->gameObject().setActive(true);
  EXPECT_EQ(all[0]->currentRank(), 1);
  // The place reads as 1, and 1 - 44 would be -43, so the stored value has to be held at 1 again.
  all[0]->UpRank(44);
  run(0.6f);
  EXPECT_EQ(PM::PlayerRanking(), 1) << "a place is never below 1";
}

TEST(BattleContent, ShippedContentPassesAndEachBadEntryIsNamed) {
  std::vector<std::string> out;
  // The shipped content must give no problems first, so that what is found below comes from the
  // edits.
  CheckBattleContent(GameConfigsSO::Instance(), assetsDir(), out);
  EXPECT_TRUE(out.empty()) << content_test::joined(out);

  content_test::ContentCopy copy("battle_rules");
  // Each fault goes to a different trainer, so the path in a message tells which rule caught it.
  // The edits are made to a copy, and the shipped files stay as they are.
  copy.edit("config/trainers.json", [](engine::Json& j) {
    auto& t = j["trainers"];
    t[0]["pokemonConfigs"] = engine::Json::array();
    t[1]["pokemonConfigs"][0]["id"] = 400;
    t[2]["pokemonConfigs"][0]["level"] = 9;
    t[3]["arenaID"] = 12;
    // Trainer 4 already has three monsters, so six more make nine, past the panel's five rows.
    for (int i = 0; i < 6; ++i) t[4]["pokemonConfigs"].push_back({{"id", 1}, {"level", 0}});
  });
  std::filesystem::remove(copy.dir() / "config" / "pvp_names.json");
  // A separate object is loaded from the copy, so the shared GameConfigsSO instance that other
  // tests use is not changed.
  GameConfigsSO cfg;
  const auto file = copy.dir() / "config" / "GameConfigsSO.json";
  cfg.Load(*engine::readJsonFile(file), file);
  out.clear();
  CheckBattleContent(cfg, copy.dir(), out);
  const std::string all = content_test::joined(out);
  for (const char* want : {"/trainers/0/pokemonConfigs: a trainer needs at least one monster",
                           "/trainers/1/pokemonConfigs/0/id: pet 400 is not in the catalogue",
                           "/trainers/2/pokemonConfigs/0/level: pet 16 has no battle form at level 9",
                           "/trainers/3/arenaID: 12 is not -1 or one of the 3 arena floors",
                           "/trainers/4/pokemonConfigs: 9 monsters, more than the enemy panel's 5 rows",
                           "config/pvp_names.json : file missing"})
    EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;
}
