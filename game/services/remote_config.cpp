/*
 * Turns a small JSON file into switch values and reports each fetch as one RemoteFetch.
 * FetchAndActivate numbers the fetch and starts a thread; that thread runs FetchRemoteFile, which
 * hands the text to ReadRemoteValues, which reads the switches one by one. Bad input is gathered
 * as problem texts along the way, and an outcome without values leaves the switches alone. The
 * only state shared between fetches is the count of those started.
 */
#include "game/services/remote_config.h"

#include <atomic>
#include <thread>

#include "engine/storage/files.h"
#include "engine/storage/json.h"

namespace petloom {

namespace {

// Leaves `out` untouched when the key is missing or has another type, so an empty optional means
// "no value". The number 1 and the text "true" are both refused.
void readSwitch(const engine::Json& j, const char* key, std::optional<bool>& out, std::string_view source,
                std::vector<std::string>& problems) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_boolean()) {
    // The value's dump is cut to 40 characters, so a large nested value cannot flood the message.
    problems.push_back(std::string(source) + " /" + key + ": must be true or false, not " +
                       engine::dumpJson(*it).substr(0, 40) + "; the switch keeps its value");
    return;
  }
  out = it->get<bool>();
}

RemoteFetch failed(std::string problem) {
  RemoteFetch f;
  f.task = RemoteFetch::Task::Faulted;
  f.lastFetchStatus = RemoteFetch::Status::Failure;
  f.lastFailureReason = RemoteFetch::FailureReason::Error;
  f.problems.push_back(std::move(problem));
  return f;
}

}  // namespace

std::optional<RemoteValues> ReadRemoteValues(std::string_view text, std::string_view source,
                                             std::vector<std::string>& problems) {
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const engine::Json j = engine::Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    problems.push_back(std::string(source) + ": not valid JSON; the switches keep their values");
    return std::nullopt;
  }
  if (!j.is_object()) {
    problems.push_back(std::string(source) + ": not a JSON object; the switches keep their values");
    return std::nullopt;
  }
  RemoteValues v;
  readSwitch(j, "show_open_ads", v.showOpenAds, source, problems);
  readSwitch(j, "in_app_review", v.inAppReview, source, problems);
  return v;
}

RemoteFetch FetchRemoteFile(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / LocalRemoteConfig::kFileName;
  const std::string source = file.string();
  const engine::files::BoundedText read = engine::files::readAtMost(file, LocalRemoteConfig::kMaxFileBytes);
  switch (read.status) {
    // A default RemoteFetch is already Completed and Success with empty values.
    case engine::files::BoundedRead::Missing: return {};
    case engine::files::BoundedRead::TooLarge:
      return failed(source + ": " + std::to_string(read.size) + " bytes, more than a remote configuration holds (" +
                    std::to_string(LocalRemoteConfig::kMaxFileBytes) + "); the switches keep their values");
    case engine::files::BoundedRead::Failed:
      return failed(source + ": cannot be read; the switches keep their values");
    case engine::files::BoundedRead::Ok: break;
  }
  RemoteFetch f;
  std::optional<RemoteValues> values = ReadRemoteValues(read.text, source, f.problems);
  // ReadRemoteValues adds a problem before each nullopt it returns, so front() exists here.
  if (!values) return failed(f.problems.front());
  f.values = *values;
  return f;
}

// Counts of fetches started and finished, shared with the threads still reading.
struct LocalRemoteConfig::Fetches {
  std::atomic<std::uint64_t> started{0};
};

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path folder)
    : folder_(std::move(folder)), fetches_(std::make_shared<Fetches>()) {}

void LocalRemoteConfig::FetchAndActivate(std::function<void(RemoteFetch)> done) {
  // Taken on the caller's side before the thread starts, so numbers follow the order of the calls.
  const std::uint64_t mine = ++fetches_->started;
  // Captures copies of the folder and of the shared pointer, not `this`, so the thread can outlive
  // this object.
  std::thread([folder = folder_, fetches = fetches_, mine, done = std::move(done)] {
    RemoteFetch f = FetchRemoteFile(folder);
    // A newer fetch still on its way is what the status describes.
    if (fetches->started.load() != mine) {
      // If fetch 1 ends after fetch 2 has started, the count is 2 and `mine` is 1: the status
      // turns Pending, while the task, values and problems stay as read.
      f.lastFetchStatus = RemoteFetch::Status::Pending;
      f.lastFailureReason = RemoteFetch::FailureReason::None;
    }
    done(std::move(f));
  }).detach();
}

}  // namespace petloom
