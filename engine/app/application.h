#pragma once
// Process-wide application state the hosts and the game share.
#include <functional>
#include <vector>

#include "engine/storage/pending_writes.h"

namespace engine {

class Application {
 public:
  // Asks the host to stop after the current frame (Escape / back, or the game itself).
  static void quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void resetQuit() {
    quitRequested_ = false;
    failed_ = false;
  }
  // Asks the host to stop as quit() does, with a failing exit status (the game found
  // it cannot go on, and an error line has said why).
  static void quitFailed() {
    failed_ = true;
    quitRequested_ = true;
  }
  static bool failed() { return failed_; }
  static bool headless() { return headless_; }
  static void setHeadless(bool h) { headless_ = h; }
  // Runs before the host exits (saving and closing stores).
  static void onQuit(std::function<void()> fn) { quitHandlers().push_back(std::move(fn)); }
  // Then writes whatever waits for the end of the frame (pending_writes.h).
  static void runQuitHandlers() {
    for (auto& f : quitHandlers()) f();
    quitHandlers().clear();
    pending_writes::flush();
  }

 private:
  static std::vector<std::function<void()>>& quitHandlers() {
    static std::vector<std::function<void()>> h;
    return h;
  }
  static inline bool quitRequested_ = false;
  static inline bool failed_ = false;
  static inline bool headless_ = true;
};

}  // namespace engine
