#pragma once
// A per-object dispatcher keyed by an enumeration value, carrying an untyped
// payload. Each key holds one multicast callback: registrations run in order, the
// same callback registered twice runs twice, and removing a callback takes out its
// last registration. The key stays (possibly empty) until a post finds it empty.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "game/core/enum_names.h"

namespace petloom {

// A callback with an identity: copies compare equal, separately made ones do not.
// A default-made (or nullptr) callback is null.
class ObserverCallback {
 public:
  using Fn = std::function<void(const std::any&)>;

  ObserverCallback() = default;
  ObserverCallback(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ObserverCallback> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_v<F&, const std::any&>)
  ObserverCallback(F fn) : fn_(std::make_shared<Fn>(std::move(fn))) {}

  explicit operator bool() const { return fn_ != nullptr; }
  bool operator==(const ObserverCallback& other) const { return fn_ == other.fn_; }
  void operator()(const std::any& param) const {
    if (fn_) (*fn_)(param);
  }

 private:
  std::shared_ptr<Fn> fn_;
};

namespace detail {
template <class T>
std::string ObserverKeyText(T key) {
  if constexpr (NamedEnum<T>)
    return std::string(EnumToString(key));
  else if constexpr (std::is_enum_v<T>)
    return std::to_string(static_cast<long long>(key));
  else
    return fmt::format("{}", key);
}
}  // namespace detail

template <class T>
class Observer : public engine::Component {
 public:
  void RegisterListener(T eventID, ObserverCallback callback) {
    if (!callback) engine::Log::warnf("AddListener, event {}, callback = null !!", detail::ObserverKeyText(eventID));
    auto& multicast = _listeners[eventID];
    if (callback) multicast.push_back(std::move(callback));
  }

  void PostEvent(T eventID, const std::any& param = {}) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) {
      engine::Log::warnf("No listeners for this event : {}", detail::ObserverKeyText(eventID));
      return;
    }
    if (it->second.empty()) {
      engine::Log::warnf("PostEvent {}, but no listener remain, Remove this key", detail::ObserverKeyText(eventID));
      _listeners.erase(it);
      return;
    }
    // The invocation list as it stands now: callbacks that register or remove
    // others during the post change the next post, not this one.
    const std::vector<ObserverCallback> invocation = it->second;
    for (const auto& callback : invocation) callback(param);
  }

  void RemoveListener(T eventID, const ObserverCallback& callback) {
    if (!callback) engine::Log::warnf("RemoveListener, event {}, callback = null !!", detail::ObserverKeyText(eventID));
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) {
      engine::Log::warnf("RemoveListener, not found key : {}", detail::ObserverKeyText(eventID));
      return;
    }
    auto& list = it->second;
    for (auto r = list.rbegin(); r != list.rend(); ++r) {
      if (*r == callback) {
        list.erase(std::next(r).base());
        break;
      }
    }
  }

  void ClearAllListener() { _listeners.clear(); }

  bool HasKey(T eventID) const { return _listeners.count(eventID) != 0; }

  // Creation does nothing; destruction forgets every callback. Derived dispatchers
  // may override both.
  void awake() override {}
  void onDestroy() override { ClearAllListener(); }

 private:
  std::map<T, std::vector<ObserverCallback>> _listeners;
};

}  // namespace petloom
