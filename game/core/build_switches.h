#pragma once
// Build-wide switches placed in the start-up scene of production builds.
#include "engine/scene/component.h"

// The developer tools (the developer popup and the gesture that opens it) exist only in
// debug builds: release builds (NDEBUG) compile none of their code.
#ifndef NDEBUG
#define PETLOOM_DEVELOPER_TOOLS 1
#else
#define PETLOOM_DEVELOPER_TOOLS 0
#endif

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
