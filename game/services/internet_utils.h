#pragma once
// The connectivity probe. IECheckInternetConnection(action) is a routine for a scene
// component to start (Scheduler::start with the component's object as owner). It sends
// a HEAD request to the probe address, with a time-out of kTimeoutSeconds, on a worker
// thread of its own; the answer comes back through a shared slot the routine polls once a
// frame (real frames, so a paused game does not hold it), and `action` then runs on the
// main thread, once: true only for an answer of status 200. No answer (a malformed or
// unknown address, a refused connection, a time-out), an error status and any other
// status (204, 301, ...) give false. Deactivating the owner drops the routine and the
// action is not called; the request still ends by itself within the time-out.
// The address: --probe-url when given; otherwise a headless run has none (no request, the
// action gets false at once), so tests and bot runs never touch the network; a window
// uses probeUrl of assets/config/connectivity.json.
// A recording keeps each answer with its frame; a replay answers from it, at the same
// frame, and asks no one (engine/replay/probe_answers.h).
// Nothing in the game itself starts the probe; the no-internet demo does.
#include <functional>
#include <string>

#include "engine/app/options.h"
#include "engine/net/head_request.h"
#include "engine/time/routine.h"

namespace petloom {

struct ConnectivitySettings;

class InternetUtils {
 public:
  static constexpr double kTimeoutSeconds = 2.0;

  // Probes the address of this run (ProbeAddress of the game's options and settings).
  static engine::Routine IECheckInternetConnection(std::function<void(bool)> action);
  // Probes `url`; an empty one makes no request and answers false.
  static engine::Routine IECheckInternetConnection(std::string url, std::function<void(bool)> action);

  // Whether an answer means the internet is reachable.
  static bool Reachable(const engine::HeadAnswer& answer);
  // The address a run probes; empty when it makes no request.
  static std::string ProbeAddress(const engine::Options& options, const ConnectivitySettings& settings);
};

}  // namespace petloom
