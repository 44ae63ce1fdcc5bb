#pragma once
// InitBanner asks for the banner when its scene starts; StopShowBanner::StopBanner
// (bound to a control) hides it.
#include "engine/scene/component.h"

namespace petloom {

class InitBanner : public engine::Component {
 public:
  void start() override;
};

class StopShowBanner : public engine::Component {
 public:
  void StopBanner();
};

}  // namespace petloom
