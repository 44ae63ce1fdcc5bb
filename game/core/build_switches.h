#pragma once
// Build-wide switches placed in the start-up scene of production builds.
#include "engine/scene/component.h"

namespace petloom {

// Switches the whole diagnostic log off when created.
class DontLogIfProd : public engine::Component {
 public:
  void awake() override;
};

// Destroys its own object when created (objects that exist only for development).
class DestroyIfProd : public engine::Component {
 public:
  void awake() override;
};

}  // namespace petloom
