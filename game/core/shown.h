#pragma once
// Showing and hiding objects a component holds by reference: a reference whose object
// is gone (or was never given) does nothing and reads as hidden, so optional parts of
// a screen need no checks where they are switched.
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace petloom {

inline void setShown(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
inline void setShown(const engine::Ref<engine::GameObject>& o, bool on) { setShown(o.get(), on); }
// The object's own switch (its parents may still hide it).
inline bool shown(const engine::Ref<engine::GameObject>& o) {
  const engine::GameObject* g = o.get();
  return g && g->activeSelf();
}

}  // namespace petloom
