#pragma once
// Listener interfaces of the event bus. A class may listen to several record types
// by deriving from several EventListener<T>.
#include <string>

namespace petloom {

// The registry stores listeners through this base.
class EventListenerBase {
 public:
  virtual ~EventListenerBase() = default;
  // How the listener is named in the bus's warnings: "<object name> (<type>)" for a
  // component, else its type name.
  virtual std::string ListenerDisplayText() const;
};

template <class T>
class EventListener : public EventListenerBase {
 public:
  // Receives a copy of the raised record.
  virtual void OnEvent(T eventType) = 0;
};

}  // namespace petloom
