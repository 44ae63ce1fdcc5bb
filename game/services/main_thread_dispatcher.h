#pragma once
// The main-thread queue of the advert service. Any thread may post to its inbox; each
// frame the dispatcher runs what was posted, in order, on the main thread. The pending
// list is swapped out under the lock and run outside it, so an action may post again
// (it runs in the next frame) and posters never wait for actions to run.
// The inbox is shared: a poster that outlives the dispatcher still posts safely, and
// what it posts is simply never run.
#include <functional>
#include <memory>

#include "engine/time/scheduler.h"
#include "game/core/singleton.h"

namespace petloom {

class MainThreadDispatcher : public MySingleton<MainThreadDispatcher> {
 public:
  using Inbox = std::shared_ptr<engine::MainThreadQueue>;

  // Thread-safe through the inbox; from the main thread only through the instance.
  void Enqueue(std::function<void()> action) { inbox_->post(std::move(action)); }
  const Inbox& inbox() const { return inbox_; }
  // Runs what is queued now (the frame's update does this).
  void RunQueued() { inbox_->drain(); }

  void update() override { RunQueued(); }

 private:
  Inbox inbox_ = std::make_shared<engine::MainThreadQueue>();
};

}  // namespace petloom
