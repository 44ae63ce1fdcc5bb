#pragma once
// Owns the local advert network and runs it on real time each frame; the application's
// pause stops it (nothing loads or counts down while the game is in the background).
#include <memory>

#include "engine/scene/component.h"
#include "game/services/local_ad_network.h"

namespace petloom {

class LocalAdNetworkRunner : public engine::Component {
 public:
  explicit LocalAdNetworkRunner(std::unique_ptr<LocalAdNetwork> network) : network_(std::move(network)) {}

  LocalAdNetwork& network() { return *network_; }

  void update() override;
  void onApplicationPause(bool paused) override { network_->SetPaused(paused); }

 private:
  std::unique_ptr<LocalAdNetwork> network_;
};

}  // namespace petloom
