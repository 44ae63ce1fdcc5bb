// Temporary files a killed process left in the data folder: which names count as ours,
// and that the sweep removes exactly those regular files, one folder deep, never
// through a link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/storage/files.h"
#include "engine/storage/leftover_temps.h"

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

TEST(LeftoverTemps, OnlyNamesOfTheTemporaryFilesFormCount) {
  struct Case {
    const char* name;
    bool ours;
  };
  const std::vector<Case> cases = {
      {".Pets3.tmp-1234-0", true},     {".Pets3.bak.tmp-99-17", true}, {".BADGES.tmp-1-2", true},
      {".a.tmp-0-0", true},            {"Pets3.tmp-1234-0", false},    {".tmp-1234-0", false},
      {"..tmp-1-2", false},            {".Pets3.tmp-12x-0", false},    {".Pets3.tmp-1234-", false},
      {".Pets3.tmp--0", false},        {".Pets3.tmp-1234-0.bak", false}, {".Pets3.tmp-1-2-3", false},
      {".Pets3.tmp-1234", false},      {".Pets3", false},              {"Pets3", false},
      {".Pets3.tmp-+1-2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::files::isLeftoverTempName(c.name), c.ours) << c.name;
}

TEST(LeftoverTemps, TheSweepRemovesOurLeftoversOnlyOneFolderDeepAndNeverThroughALink) {
  const fs::path root = fs::temp_directory_path() / ("petloom-leftovers-" + std::to_string(::getpid()));
  const fs::path data = root / "data";
  const fs::path outside = root / "outside";
  fs::remove_all(root);
  const std::vector<fs::path> removed = {data / ".prefs.tmp-5-0", data / "PetData" / ".Pets3.tmp-77-4",
                                         data / "PetData" / ".Pets3.bak.tmp-77-5", data / "BADGES" / ".BADGES.tmp-8-1"};
  const std::vector<fs::path> kept = {data / "PetData" / "Pets3", data / "PetData" / "Pets3.bak",
                                      data / "PetData" / ".Pets3.tmp-77-x", data / "PetData" / "deeper" / ".Pets1.tmp-1-1",
                                      outside / ".Pets9.tmp-1-1", outside / "target"};
  for (const auto& f : removed) touch(f);
  for (const auto& f : kept) touch(f);
  // A folder with our name form, a link with it pointing outside, and a linked folder.
  fs::create_directories(data / "PetData" / ".Pets4.tmp-1-1");
  fs::create_symlink(outside / "target", data / "PetData" / ".Pets5.tmp-1-1");
  fs::create_directory_symlink(outside, data / "Linked");

  EXPECT_EQ(engine::files::removeLeftoverTemps(data), static_cast<int>(removed.size()));
  for (const auto& f : removed) EXPECT_FALSE(fs::exists(fs::symlink_status(f))) << f;
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::is_directory(data / "PetData" / ".Pets4.tmp-1-1"));
  EXPECT_TRUE(fs::is_symlink(data / "PetData" / ".Pets5.tmp-1-1"));

  EXPECT_EQ(engine::files::removeLeftoverTemps(data), 0) << "nothing left the second time";
  EXPECT_EQ(engine::files::removeLeftoverTemps(root / "missing"), 0);
  fs::remove_all(root);
}

// The names the writer really uses are the ones the sweep takes: a write stopped after
// the temporary file was made leaves exactly such a name.
TEST(LeftoverTemps, AWriteStoppedMidwayLeavesANameTheSweepTakes) {
  const fs::path root = fs::temp_directory_path() / ("petloom-leftovers-real-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "PetData");
  engine::files::AtomicFile file(root / "PetData" / "Pets2");
  ASSERT_TRUE(file.write("{}"));
  ASSERT_TRUE(file.write("{\"a\":1}"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root / "PetData")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Pets2"}) << "a finished write leaves no temporary file";
  // What the writer names its temporary files, seen before the rename.
  engine::files::setWriteFailureHook([&](engine::files::WriteStep step) {
    if (step == engine::files::WriteStep::Sync)
      for (const auto& e : fs::directory_iterator(root / "PetData"))
        if (e.path().filename() != "Pets2") names.push_back(e.path().filename().string());
    return false;
  });
  ASSERT_TRUE(file.write("{\"a\":2}"));
  engine::files::setWriteFailureHook({});
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(engine::files::isLeftoverTempName(names[1])) << names[1];
  fs::remove_all(root);
}

}  // namespace
