// Whole-file reads with a size limit: a file above the limit is never read into memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/files.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Each test runs in its own fresh directory. The process id in the name keeps concurrent runs of
// the binary apart, and SetUp deletes whatever an earlier process with the same id left behind.
class BoundedReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("petloom-boundedread-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path put(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned. Opening truncates, which lets the table below reuse the single name
    // "f".
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(BoundedReadTest, ReadsUpToTheLimitAndReportsLargerFilesWithTheirSize) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t limit;
    files::BoundedRead status;
  };
  const Case cases[] = {
      {"empty", "", 4, files::BoundedRead::Ok},
      {"under", "abc", 4, files::BoundedRead::Ok},
      {"at the limit", std::string("ab\0d", 4), 4, files::BoundedRead::Ok},
      {"one over", "abcde", 4, files::BoundedRead::TooLarge},
      {"far over", std::string(3 << 20, 'x'), 1 << 20, files::BoundedRead::TooLarge},
  };
  for (const Case& c : cases) {
    const auto r = files::readAtMost(put("f", c.text), c.limit);
    EXPECT_EQ(r.status, c.status) << c.name;
    // The true size is reported even when the file is refused: "abcde" with a limit of 4 gives
    // size 5 and an empty text.
    EXPECT_EQ(r.size, c.text.size()) << c.name;
    EXPECT_EQ(r.text, c.status == files::BoundedRead::Ok ? c.text : std::string()) << c.name;
  }
}

TEST_F(BoundedReadTest, MissingIsSilentAndWhatIsNotAPlainFileFailsWithAMessage) {
  LogCapture log;
  EXPECT_EQ(files::readAtMost(dir_ / "none", 10).status, files::BoundedRead::Missing);
  EXPECT_EQ(files::readAtMost(dir_ / "none" / "deeper", 10).status, files::BoundedRead::Missing);
  EXPECT_TRUE(log.lines().empty());

  fs::create_directories(dir_ / "folder");
  // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever. The
  // reader has to recognise the file type first.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  for (const char* name : {"folder", "pipe"}) {
    LogCapture named;
    EXPECT_EQ(files::readAtMost(dir_ / name, 10).status, files::BoundedRead::Failed) << name;
    EXPECT_TRUE(named.contains(LogLevel::Error, name)) << "no hang, and a message naming it";
  }
}

}  // namespace
