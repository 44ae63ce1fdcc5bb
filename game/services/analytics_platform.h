#pragma once
// Our analytics platform behind AnalyticsManager: the analytics service and the
// attribution service are each an outbox in one folder (the data directory in the game),
// "analytics_outbox.jsonl" and "attribution_outbox.jsonl" (see analytics_outbox.h for the
// lines, the cap and what is dropped), and every event also goes to the --trace file as
// kind "analytics" with its "service", "name" and "params".
// Open() starts both outboxes; before it and after Close() events go to the trace only.
// Everything here is called on the main thread. Once open, an event costs a copy into
// the outbox's ring and allocates nothing (the trace, when on, does allocate).
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "game/services/analytics_outbox.h"

namespace petloom {

class AnalyticsPlatform {
 public:
  static constexpr std::string_view kAnalyticsOutboxFile = "analytics_outbox.jsonl";
  static constexpr std::string_view kAttributionOutboxFile = "attribution_outbox.jsonl";

  // The answer of the platform's check. Unavailable is the answer before any check.
  enum class Status { Unavailable, Available, NoDataFolder, OutboxNotWritable };
  static std::string_view StatusName(Status status);

  // Starts the outboxes in `folder` (closing others first); an empty folder opens nothing.
  static void Open(const std::filesystem::path& folder, std::size_t capBytes = AnalyticsOutbox::kDefaultCapBytes);
  // Writes what is pending and stops the outboxes.
  static void Close();
  // Returns once everything sent so far is in the files (or dropped).
  static void Flush();
  // Has the outboxes write what they hold, without waiting.
  static void RequestFlush();
  static bool IsOpen();
  static AnalyticsOutbox* Analytics();
  static AnalyticsOutbox* Attribution();

  // Whether both outboxes in `folder` can be written. Blocking: for a worker thread.
  static Status Check(const std::filesystem::path& folder);

  // An event for the analytics service.
  static void LogEvent(std::string_view name, std::span<const AnalyticsOutbox::Param> params = {});
  // An event for the attribution service, with an empty map of values.
  static void SendAttributionEvent(std::string_view name);
};

}  // namespace petloom
