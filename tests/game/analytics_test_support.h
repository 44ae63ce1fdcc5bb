#pragma once
// The analytics platform opened in a fresh temporary folder for one test, and the events
// its outboxes hold, read back from the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "game/services/analytics_platform.h"

namespace analytics_test {

// A folder of its own under the system's temporary folder, removed afterwards.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::filesystem::temp_directory_path() /
           (std::string("petloom_analytics_") + info->test_suite_name() + "_" + info->name() + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Every line of a file, parsed; a line that is not JSON is kept as a string value.
inline std::vector<engine::Json> ReadLines(const std::filesystem::path& file) {
  std::vector<engine::Json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    engine::Json j = engine::Json::parse(line, nullptr, false);
    out.push_back(j.is_discarded() ? engine::Json(line) : j);
  }
  return out;
}

// "name" or "name money=340" for each event line.
inline std::vector<std::string> Describe(const std::vector<engine::Json>& lines) {
  std::vector<std::string> out;
  for (const auto& j : lines) {
    if (!j.is_object()) {
      out.push_back("not an event: " + j.dump());
      continue;
    }
    std::string s = j.value("name", "?");
    for (const auto& [k, v] : j["params"].items()) s += " " + k + "=" + v.dump();
    out.push_back(s);
  }
  return out;
}

// The platform's outboxes in a temporary folder while it lives.
struct OpenPlatform {
  TempFolder folder;
  explicit OpenPlatform(std::size_t cap = petloom::AnalyticsOutbox::kDefaultCapBytes) {
    petloom::AnalyticsPlatform::Open(folder.path, cap);
  }
  ~OpenPlatform() { petloom::AnalyticsPlatform::Close(); }
  std::vector<std::string> analytics() const { return read(petloom::AnalyticsPlatform::kAnalyticsOutboxFile); }
  std::vector<std::string> attribution() const { return read(petloom::AnalyticsPlatform::kAttributionOutboxFile); }

 private:
  std::vector<std::string> read(std::string_view file) const {
    petloom::AnalyticsPlatform::Flush();
    return Describe(ReadLines(folder.path / file));
  }
};

}  // namespace analytics_test
