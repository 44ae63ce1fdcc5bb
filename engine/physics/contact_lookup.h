#pragma once
// Resolving the other side of a contact: by the components of its object, in
// component order, or by its object and then its ancestors (nearest wins).
#include <vector>

#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"

namespace engine {

template <class T>
T* findOnObject(const Volume& v) {
  return v.gameObject().getComponent<T>();
}

template <class T>
void findAllOnObject(const Volume& v, std::vector<T*>& out) {
  v.gameObject().getComponents<T>(out);
}

template <class T>
T* findInParents(const Volume& v) {
  return v.gameObject().getComponentInParent<T>();
}

}  // namespace engine
