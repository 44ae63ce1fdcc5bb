#pragma once
// The main screen's sale-offer button: each frame its timer shows the time left on the
// offer ("HH:MM:SS", whole hours) while it runs, and hides once it has ended. Whether
// the button itself shows is the HUD's decision, at each of its initialisations.
// The text is rewritten only when the second changes; per frame it allocates nothing.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Text;
}

namespace petloom {

class SaleOfferClock;

class IapButton : public engine::Component {
 public:
  struct Parts {
    engine::Text* timer = nullptr;
    SaleOfferClock* clock = nullptr;
  };
  // By the HUD's builder (the timer) and the scene builder (the clock); a null part is kept.
  void Connect(const Parts& parts);

  void update() override;

 private:
  engine::Ref<engine::Text> timer_;
  engine::Ref<SaleOfferClock> clock_;
  std::int64_t shownSecond_ = -1;  // the whole second the timer shows
};

}  // namespace petloom
