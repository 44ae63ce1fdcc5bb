#pragma once
// The ad network as the advert service sees it: load an advert of a format for a unit
// identifier, ask whether it is ready, show it, hide or destroy a banner, forward the
// application's pause. The shipped implementation is LocalAdNetwork; tests script their own.
//
// Contract:
//   - Load() returns a ticket naming that one advert (0 when nothing was started). Its
//     events arrive later through the AdEvents given with it, possibly on another thread
//     and possibly before Load() has returned, so handlers must only hand work over.
//   - An advert is shown at most once. Show() returns false when the ticket is not loaded
//     (nothing is raised then); otherwise opened (or failed to show) follows, and closed.
//   - A banner shows itself when it has loaded, until Hide() or Destroy().
//   - Event texts never carry keys or unit identifiers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/alloc/inline_function.h"

namespace petloom {

enum class AdFormat : std::uint8_t { Interstitial, Rewarded, Banner, AppOpen };

using AdTicket = std::uint64_t;

struct AdError {
  int code = 0;
  std::string message;
};

// Any handler may be empty. The texts describe the event for the log. A handler that
// captures no more than kAdHandlerBytes is held in place, so asking for an advert
// allocates nothing for its handlers.
inline constexpr std::size_t kAdHandlerBytes = 48;
template <class Signature>
using AdHandler = engine::InlineFunction<Signature, kAdHandlerBytes>;
struct AdEvents {
  AdHandler<void(const std::string& info)> loaded;
  AdHandler<void(const AdError& error)> failedToLoad;
  AdHandler<void(const std::string& info)> opened;
  AdHandler<void(const AdError& error)> failedToShow;
  AdHandler<void(const std::string& info)> closed;
  AdHandler<void(const std::string& info)> earnedReward;
  AdHandler<void()> impression;
  AdHandler<void(const std::string& currency, long long valueMicros)> paid;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // `done` runs once when the network is ready to load (on any thread).
  virtual void Initialize(std::string_view appKey, std::function<void()> done) = 0;
  virtual AdTicket Load(AdFormat format, std::string_view unitId, AdEvents events) = 0;
  virtual bool IsLoaded(AdTicket ticket) const = 0;
  virtual bool Show(AdTicket ticket) = 0;
  virtual void Hide(AdTicket banner) = 0;
  // Forgets the advert; no event of it is raised afterwards.
  virtual void Destroy(AdTicket ticket) = 0;
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace petloom
