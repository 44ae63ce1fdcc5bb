/*
 * Registers a body with the current physics service when it wakes and removes it on destruction;
 * detaching twice is harmless.
 */
#include "engine/physics/body.h"

#include "engine/physics/physics.h"

namespace engine {

Body::~Body() { detach(); }

void Body::awake() {
  if (!physics_)
    if (Physics* p = Physics::current()) p->add(*this);
}

void Body::onDestroy() { detach(); }

void Body::detach() {
  if (physics_) physics_->remove(*this);
  physics_ = nullptr;
}

}  // namespace engine
