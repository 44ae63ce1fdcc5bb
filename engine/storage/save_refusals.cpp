/*
 * Picks the log level of save-failure lines from one shared atomic flag.
 */
#include "engine/storage/save_refusals.h"

#include <atomic>

#include "engine/log/log.h"

namespace engine::saving {
namespace {
std::atomic<bool> g_refused{false};
}  // namespace

bool reportRefused(std::string_view line) {
  // Setting and reading the flag in one step lets just one of several racing threads log the
  // error.
  if (g_refused.exchange(true)) {
    if (Log::debugEnabled()) Log::write(LogLevel::Debug, line);
    return false;
  }
  Log::error(line);
  return true;
}

bool refused() { return g_refused; }

void noteUnsaved(std::string_view line) {
  if (!g_refused)
    Log::warn(line);
  else if (Log::debugEnabled())
    Log::write(LogLevel::Debug, line);
}

void resetRefusals() { g_refused = false; }

}  // namespace engine::saving
