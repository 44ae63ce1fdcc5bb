/*
 * Keeps one process-wide registry of listener lists, keyed by an address that stands for the
 * record type, and does the type-independent part of subscribing, unsubscribing and raising.
 * TriggerEvent gets a list from FindList and holds a DispatchScope while it calls the listeners.
 * The scope raises a shared depth count, and as long as that is above zero an emptied entry stays
 * in the map. The outermost scope sweeps such entries as it ends.
 */
#include "game/core/advanced_observer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace petloom {
namespace {

struct Entry {
  std::string_view typeName;
  std::vector<EventListenerBase*> listeners;
};

struct Registry {
  // Node-based: an entry keeps its address while other types come and go, which the
  // dispatch loop relies on.
  std::unordered_map<const void*, Entry> entries;
  int depth = 0;              // dispatches running (nested ones counted)
  bool sweepPending = false;  // some entry was emptied during a dispatch
};

Registry& registry() {
  static Registry r;
  return r;
}

void sweepEmptyEntries(Registry& r) {
  r.sweepPending = false;
  // Looks at the lists as they are now, so a type that was emptied and then gained a listener
  // during the same dispatch keeps its entry.
  std::erase_if(r.entries, [](const auto& kv) { return kv.second.listeners.empty(); });
}

}  // namespace

namespace detail {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop namespaces and template-free qualifiers: "petloom::HUDEvent" → "HUDEvent".
  if (name.find('<') == std::string::npos) {
    // Names with template arguments are left whole, since the last "::" may lie inside the
    // brackets: "a::Box<b::Item>" would be cut to "Item>".
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  }
  return name;
}

}  // namespace detail

std::string EventListenerBase::ListenerDisplayText() const {
  const std::string kind = detail::ReadableTypeName(typeid(*this));
  if (const auto* component = dynamic_cast<const engine::Component*>(this)) {
    // A destroyed component is named by its type alone, without reaching for its object.
    if (!component->destroyed()) return component->gameObject().name() + " (" + kind + ")";
  }
  return kind;
}

AdvancedObserver::DispatchScope::DispatchScope() { ++registry().depth; }

AdvancedObserver::DispatchScope::~DispatchScope() {
  Registry& r = registry();
  // With a nested raise the depth goes 1, 2, 1, 0, and only the step to 0 sweeps, when no loop
  // holds a list pointer any more.
  if (--r.depth == 0 && r.sweepPending) sweepEmptyEntries(r);
}

bool AdvancedObserver::SubscriptionExists(Key type, const EventListenerBase* listener) {
  const auto it = registry().entries.find(type);
  if (it == registry().entries.end()) return false;
  const auto& list = it->second.listeners;
  return std::find(list.begin(), list.end(), listener) != list.end();
}

void AdvancedObserver::AddListenerImpl(Key type, std::string_view name, EventListenerBase* listener) {
  auto& entries = registry().entries;
  auto it = entries.find(type);
  // An emptied entry still waiting for the sweep is found here and reused, so a running dispatch
  // sees the new listener in the same list.
  if (it == entries.end()) it = entries.emplace(type, Entry{name, {}}).first;
  // Adding the same object twice keeps its first place, so it is called once per event and one
  // removal is enough.
  if (SubscriptionExists(type, listener)) return;
  it->second.listeners.push_back(listener);
}

void AdvancedObserver::RemoveListenerImpl(Key type, std::string_view name, EventListenerBase* listener) {
  Registry& r = registry();
  auto it = r.entries.find(type);
  // An emptied entry kept for a running dispatch counts as not registered, as it does in FindList.
  if (it == r.entries.end() || it->second.listeners.empty()) {
    engine::Log::warnf("Removing listener \"{}\", but the event type \"{}\" isn't registered.",
                       listener->ListenerDisplayText(), name);
    return;
  }
  auto& list = it->second.listeners;
  const auto found = std::find(list.begin(), list.end(), listener);
  if (found == list.end()) {
    engine::Log::warnf("Removing listener, but the supplied receiver isn't subscribed to event type \"{}\".", name);
    return;
  }
  // Later listeners move down one place, which keeps their order. If index 0 of three leaves
  // during its own call, the old index 1 is now at 0 and the loop goes on to 1.
  list.erase(found);
  if (!list.empty()) return;
  // A dispatch may be walking this very list: erase the entry only once none runs.
  if (r.depth > 0)
    r.sweepPending = true;
  else
    r.entries.erase(it);
}

std::vector<EventListenerBase*>* AdvancedObserver::FindList(Key type) {
  auto& entries = registry().entries;
  const auto it = entries.find(type);
  if (it == entries.end() || it->second.listeners.empty()) return nullptr;
  return &it->second.listeners;
}

bool AdvancedObserver::HasEntryImpl(Key type) { return registry().entries.count(type) != 0; }

void AdvancedObserver::WarnNoListener(std::string_view typeName) {
  if (!engine::Log::enabled()) return;
  // Formatted on the stack: raising a type nobody listens to is routine.
  char text[768];
  const auto result = fmt::format_to_n(
      text, sizeof text,
      "Attempting to send event of type \"{0}\", but no listener for this type has been found. Make sure "
      "this.Subscribe<{0}>(EventRouter) has been called, or that all listeners to this event haven't been "
      "unsubscribed.",
      typeName);
  // format_to_n returns the full length even when the text was cut, so the view is limited to the
  // buffer.
  engine::Log::warn(std::string_view(text, std::min(result.size, sizeof text)));
}

std::size_t AdvancedObserver::EntryCount() { return registry().entries.size(); }

int AdvancedObserver::DispatchDepth() { return registry().depth; }

void AdvancedObserver::ClearAllForTests() {
  Registry& r = registry();
  // Clearing now would free the list that a running TriggerEvent is still walking.
  if (r.depth > 0) {
    engine::Log::error("event bus: cannot clear the registry during a dispatch");
    return;
  }
  r.entries.clear();
  r.sweepPending = false;
}

}  // namespace petloom
