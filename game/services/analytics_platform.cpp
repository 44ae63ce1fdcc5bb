/*
 * Holds the two outboxes as process-wide state and sends an event first to the trace, then to the
 * outbox of its service. Open() and Close() create and destroy the pair together, and the flush
 * calls pass through to whichever exist. Check() works from the folder alone and does not touch
 * that shared state, so it can run on a worker thread while events are being sent.
 */
#include "game/services/analytics_platform.h"

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "engine/device/clock.h"
#include "engine/log/trace.h"

namespace petloom {

namespace {

constexpr std::string_view kAnalyticsService = "analytics";
constexpr std::string_view kAttributionService = "attribution";

struct Outboxes {
  std::unique_ptr<AnalyticsOutbox> analytics;
  std::unique_ptr<AnalyticsOutbox> attribution;
};

Outboxes& outboxes() {
  // Created on first use. If Close() was not called, destruction at an orderly process exit still
  // writes what the rings hold.
  static Outboxes o;
  return o;
}

void trace(std::string_view service, std::string_view name, std::span<const AnalyticsOutbox::Param> params) {
  // Leaves before any JSON is built, so an event costs no allocation here while tracing is off.
  if (!engine::Trace::enabled()) return;
  nlohmann::ordered_json fields;
  fields["service"] = service;
  fields["name"] = name;
  // Made an object explicitly, so an event without parameters shows {} and not null.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& p : params) values[std::string(p.key)] = p.value;
  fields["params"] = std::move(values);
  engine::Trace::write("analytics", fields);
}

double now() { return engine::deviceClock().nowUtc().unixSeconds(); }

bool appendable(const std::filesystem::path& file) {
  // Append mode creates a missing file and leaves existing lines alone, so a check may leave empty
  // outbox files behind.
  std::FILE* f = std::fopen(file.c_str(), "ab");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

std::string_view AnalyticsPlatform::StatusName(Status status) {
  switch (status) {
    case Status::Unavailable: return "Unavailable";
    case Status::Available: return "Available";
    case Status::NoDataFolder: return "NoDataFolder";
    case Status::OutboxNotWritable: return "OutboxNotWritable";
  }
  // Reached only by a value outside the enumerators.
  return "Unavailable";
}

void AnalyticsPlatform::Open(const std::filesystem::path& folder, std::size_t capBytes) {
  Outboxes& o = outboxes();
  if (o.analytics && o.analytics->file().parent_path() == folder && o.analytics->capBytes() == capBytes) return;
  // The old writers must finish before new ones start, or two could append to the same file.
  Close();
  if (folder.empty()) return;
  o.analytics = std::make_unique<AnalyticsOutbox>(folder / kAnalyticsOutboxFile, capBytes);
  o.attribution = std::make_unique<AnalyticsOutbox>(folder / kAttributionOutboxFile, capBytes);
}

void AnalyticsPlatform::Close() {
  Outboxes& o = outboxes();
  // Each reset waits for that outbox's writer to put its remaining events out, so this can block
  // on the disk.
  o.analytics.reset();
  o.attribution.reset();
}

void AnalyticsPlatform::Flush() {
  Outboxes& o = outboxes();
  if (o.analytics) o.analytics->flush();
  if (o.attribution) o.attribution->flush();
}

void AnalyticsPlatform::RequestFlush() {
  Outboxes& o = outboxes();
  if (o.analytics) o.analytics->requestFlush();
  if (o.attribution) o.attribution->requestFlush();
}

// Both outboxes are made and reset together, so one stands for the pair.
bool AnalyticsPlatform::IsOpen() { return outboxes().analytics != nullptr; }
AnalyticsOutbox* AnalyticsPlatform::Analytics() { return outboxes().analytics.get(); }
AnalyticsOutbox* AnalyticsPlatform::Attribution() { return outboxes().attribution.get(); }

AnalyticsPlatform::Status AnalyticsPlatform::Check(const std::filesystem::path& folder) {
  if (folder.empty()) return Status::NoDataFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // This test decides, not the error from creating the folder.
  if (!std::filesystem::is_directory(folder, ec)) return Status::NoDataFolder;
  if (!appendable(folder / kAnalyticsOutboxFile) || !appendable(folder / kAttributionOutboxFile))
    return Status::OutboxNotWritable;
  return Status::Available;
}

void AnalyticsPlatform::LogEvent(std::string_view name, std::span<const AnalyticsOutbox::Param> params) {
  trace(kAnalyticsService, name, params);
  // The time is taken at the call, not when the writer gets to the event.
  if (AnalyticsOutbox* box = outboxes().analytics.get()) box->push(now(), name, params);
}

void AnalyticsPlatform::SendAttributionEvent(std::string_view name) {
  trace(kAttributionService, name, {});
  if (AnalyticsOutbox* box = outboxes().attribution.get()) box->push(now(), name);
}

}  // namespace petloom
