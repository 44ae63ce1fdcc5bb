/*
 * Asks one address and turns the result into a yes or no for the caller's action. The first
 * overload picks the address; the second takes one of three paths: a recorded answer, no address,
 * or a live request. The last two hand their outcome to probeAnswered before the action runs. In a
 * live request a detached thread and the routine share a ProbeSlot, whose flag passes the answer
 * over.
 */
#include "game/services/internet_utils.h"

#include <atomic>
#include <memory>
#include <thread>

#include "engine/log/log.h"
#include "engine/replay/probe_answers.h"
#include "game/scenes/game_options.h"
#include "game/services/connectivity_settings.h"

namespace petloom {

namespace {
// Filled by the request's thread; `done` is set last.
struct ProbeSlot {
  engine::HeadAnswer answer;
  std::atomic<bool> done{false};
};
}  // namespace

bool InternetUtils::Reachable(const engine::HeadAnswer& a) {
  return !a.networkError && !a.protocolError && a.responseCode == 200;
}

std::string InternetUtils::ProbeAddress(const engine::Options& options, const ConnectivitySettings& settings) {
  // A given address wins even in a headless run, which otherwise gets the empty one.
  if (!options.probeUrl.empty()) return options.probeUrl;
  if (options.headless) return {};
  return settings.probeUrl;
}

engine::Routine InternetUtils::IECheckInternetConnection(std::function<void(bool)> action) {
  return IECheckInternetConnection(ProbeAddress(gameOptions(), ShippedConnectivitySettings()), std::move(action));
}

// Both parameters are taken by value, so the routine's frame owns them while it is suspended and
// the caller's may be gone.
engine::Routine InternetUtils::IECheckInternetConnection(std::string url, std::function<void(bool)> action) {
  const engine::ProbeStart probe = engine::probeStarted();
  if (probe.replaying) {
    // The recorded session's answer, in the frame it came: the network is not asked.
    if (!probe.recorded) co_return;  // the session ended before its answer came
    const engine::RecordedProbe answer = probe.answer;
    // NoAddress was answered without a wait when recorded, so its replay does not wait either.
    if (answer.answer != engine::ProbeAnswer::NoAddress)
      co_await engine::waitUntil([answer] { return engine::answerDue(answer); });
    const bool reachable = answer.answer == engine::ProbeAnswer::Online;
    if (!reachable) engine::Log::info("connectivity: not reachable (as recorded)");
    if (action) action(reachable);
    co_return;
  }
  if (url.empty()) {
    engine::Log::info("connectivity: no probe address in this run; not reachable");
    engine::probeAnswered(probe, engine::ProbeAnswer::NoAddress);
    if (action) action(false);
    co_return;
  }
  // The thread holds a reference of its own: if the routine is dropped during the wait, the
  // request still writes into live memory, and the last holder frees the slot.
  auto slot = std::make_shared<ProbeSlot>();
  std::thread([url, slot] {
    slot->answer = engine::headRequest(url, kTimeoutSeconds);
    // Release pairs with the acquire in the wait: once done reads true, the whole answer is
    // visible too, without a lock.
    slot->done.store(true, std::memory_order_release);
  }).detach();
  // The frame's own reference keeps the slot alive; the wait only looks at it.
  const ProbeSlot* answer = slot.get();
  co_await engine::waitUntil([answer] { return answer->done.load(std::memory_order_acquire); });
  const engine::HeadAnswer& a = slot->answer;
  const bool reachable = Reachable(a);
  if (a.networkError)
    engine::Log::info("connectivity: no answer from " + url + ": " + a.error);
  else if (!reachable)
    engine::Log::info("connectivity: " + url + " answered " + std::to_string(a.responseCode) + "; not reachable");
  engine::probeAnswered(probe, reachable ? engine::ProbeAnswer::Online : engine::ProbeAnswer::Offline);
  if (action) action(reachable);
}

}  // namespace petloom
