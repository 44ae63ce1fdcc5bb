#pragma once
// Builds the advert service once per process: the controller with its network wrappers,
// the main-thread queue, the local advert network and its cards, and the app-open
// launcher, on one object that survives scene changes. Later calls return the live one.
#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace petloom {

class AdsController;
struct AdsSettings;

struct AdsServicesOptions {
  std::optional<std::uint64_t> seed;  // the advert stream's seed; none: from entropy
  const AdsSettings* settings = nullptr;  // none: the shipped settings
};

AdsController& BuildAdsServices(engine::World& world, const AdsServicesOptions& options = {});

}  // namespace petloom
