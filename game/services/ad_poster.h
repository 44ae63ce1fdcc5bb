#pragma once
// Hands an action for a component to the main thread: safe to copy into network event
// handlers and to call from any thread. The component is looked up only when the
// action runs on the main thread, so one destroyed meanwhile is simply skipped.
#include <functional>
#include <utility>

#include "engine/scene/handle.h"
#include "game/services/main_thread_dispatcher.h"

namespace petloom {

template <class T>
class AdPoster {
 public:
  AdPoster() = default;
  AdPoster(MainThreadDispatcher::Inbox inbox, T* target) : inbox_(std::move(inbox)), target_(target) {}

  // `action` is called with the component; one that captures little is posted without
  // an allocation (MainThreadQueue::kActionBytes, with the component's handle).
  template <class F>
  void operator()(F action) const {
    if (!inbox_) return;
    inbox_->post([target = target_, action = std::move(action)]() mutable {
      if (T* t = target.get()) action(*t);
    });
  }

 private:
  MainThreadDispatcher::Inbox inbox_;
  engine::Ref<T> target_;
};

}  // namespace petloom
