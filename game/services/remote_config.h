#pragma once
// Our remote configuration: the values a fetch brings come from "remote_config.json" in
// the data folder, for example
//   {"show_open_ads": false, "in_app_review": true}
// A fetch reads the file on a worker thread and hands its outcome to the caller's
// completion, on that thread (AnalyticsManager queues it to the main thread).
//   no file              -> the fetch succeeds and brings no values
//   a key missing        -> no value for it (the switch keeps what it has)
//   a key not true/false -> no value for it, and a problem naming the file and the key
//   not JSON, not an object, longer than kMaxFileBytes, unreadable
//                        -> the fetch fails (reason Error) with a problem, no values
// Other keys are ignored. This source never throttles (there is no server to spare); a
// fetch that completes after a newer one has started reports the status Pending.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace petloom {

struct RemoteValues {
  std::optional<bool> showOpenAds;  // "show_open_ads"
  std::optional<bool> inAppReview;  // "in_app_review"
};

// What a completed fetch-and-activate reports.
struct RemoteFetch {
  enum class Task { Completed, Canceled, Faulted };
  enum class Status { Success, Failure, Pending };
  enum class FailureReason { None, Error, Throttled };

  Task task = Task::Completed;
  Status lastFetchStatus = Status::Success;  // of the newest fetch started
  FailureReason lastFailureReason = FailureReason::None;
  std::string throttledEndTime;  // when throttled: until when, as text
  RemoteValues values;           // active after a success
  std::vector<std::string> problems;
};

// The source a fetch asks. Real sources answer once per fetch, from any thread; one
// that never answers leaves the switches as they are.
class RemoteConfigSource {
 public:
  virtual ~RemoteConfigSource() = default;
  virtual void FetchAndActivate(std::function<void(RemoteFetch)> done) = 0;
};

// The file in a folder, read on a thread of its own per fetch.
class LocalRemoteConfig final : public RemoteConfigSource {
 public:
  static constexpr std::string_view kFileName = "remote_config.json";
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  explicit LocalRemoteConfig(std::filesystem::path folder);
  void FetchAndActivate(std::function<void(RemoteFetch)> done) override;

 private:
  struct Fetches;
  std::filesystem::path folder_;
  std::shared_ptr<Fetches> fetches_;
};

// Reads the file's text (shown in problems as `source`): the values, or nullopt when it
// is not a JSON object. Problems are added to `problems`.
std::optional<RemoteValues> ReadRemoteValues(std::string_view text, std::string_view source,
                                             std::vector<std::string>& problems);

// The outcome of one fetch of the file in `folder` (blocking).
RemoteFetch FetchRemoteFile(const std::filesystem::path& folder);

}  // namespace petloom
