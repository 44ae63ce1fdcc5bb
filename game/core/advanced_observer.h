#pragma once
// The process-wide event bus: per record type, an ordered list of listeners.
//
// Dispatch walks the live list by index and re-reads its length at every step, so a
// listener added during a dispatch of the same type is called later in it, and a
// listener that removes itself makes the one right after it be skipped in that
// dispatch. Events raised from inside OnEvent are dispatched at once (nested).
// A type's entry is erased when its last listener leaves, but never while any
// dispatch is running: the emptied list is kept until the outermost dispatch ends.
//
// Raising allocates nothing (the trace line is built only when the trace is open).
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/log/trace.h"
#include "engine/storage/json.h"
#include "game/core/event_listener.h"
#include "game/core/event_record_info.h"

namespace petloom {

class AdvancedObserver {
 public:
  template <class T>
  static void AddListener(EventListener<T>* listener) {
    if (!listener) return;
    AddListenerImpl(TypeKey<T>(), EventRecordInfo<T>::Name(), listener);
  }

  template <class T>
  static void RemoveListener(EventListener<T>* listener) {
    if (!listener) return;
    RemoveListenerImpl(TypeKey<T>(), EventRecordInfo<T>::Name(), listener);
  }

  template <class T>
  static void TriggerEvent(const T& record) {
    if (engine::Trace::enabled()) TraceRecord(record);
    std::vector<EventListenerBase*>* list = FindList(TypeKey<T>());
    if (!list) {
      WarnNoListener(EventRecordInfo<T>::Name());
      return;
    }
    DispatchScope scope;
    for (std::size_t i = 0; i < list->size(); ++i) static_cast<EventListener<T>*>((*list)[i])->OnEvent(record);
  }

  // Inspection (tests, tools): listeners of T, and whether T has a registry entry.
  template <class T>
  static std::size_t ListenerCount() {
    const auto* list = FindList(TypeKey<T>());
    return list ? list->size() : 0;
  }
  template <class T>
  static bool HasEntry() {
    return HasEntryImpl(TypeKey<T>());
  }
  // Number of record types with an entry (emptied ones awaiting erase included).
  static std::size_t EntryCount();
  static int DispatchDepth();
  // Forgets every listener of every type (tests only; never during a dispatch).
  static void ClearAllForTests();

 private:
  using Key = const void*;
  template <class T>
  struct Tag {
    static constexpr char id = 0;
  };
  template <class T>
  static Key TypeKey() {
    return &Tag<T>::id;
  }

  struct DispatchScope {
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
  };

  // True when that exact object is in the type's list.
  static bool SubscriptionExists(Key type, const EventListenerBase* listener);

  static void AddListenerImpl(Key type, std::string_view name, EventListenerBase* listener);
  static void RemoveListenerImpl(Key type, std::string_view name, EventListenerBase* listener);
  // The type's list, or none when it has no entry or its entry is empty and waiting
  // to be erased (that reads as "no listener").
  static std::vector<EventListenerBase*>* FindList(Key type);
  static bool HasEntryImpl(Key type);
  static void WarnNoListener(std::string_view typeName);

  template <class T>
  static void TraceRecord(const T& record) {
    engine::Json fields = engine::Json::object();
    fields["record"] = EventRecordInfo<T>::Name();
    EventRecordInfo<T>::TraceFields(record, fields);
    engine::Trace::write("event", fields);
  }
};

}  // namespace petloom
