#pragma once
// Draws the local network's adverts: a full-screen card for the one on screen (the
// game's feature it shows, the rewarded countdown or the time until it can be skipped,
// a close button) and the banner strip at the bottom. Captions come in the device's
// language. The close button takes one press per card.
#include <cstdint>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/localization_data.h"
#include "game/services/local_ad_network.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace petloom {

struct AdCardViewParts {
  LocalAdNetwork* network = nullptr;
  engine::GameObject* card = nullptr;         // the full-screen card root
  engine::Image* poster = nullptr;            // tinted per feature
  engine::Text* title = nullptr;
  engine::Text* tagline = nullptr;
  engine::Text* header = nullptr;             // "welcome back" on app-open cards
  engine::Image* progress = nullptr;          // filled with the countdown
  engine::Text* status = nullptr;
  engine::Button* closeButton = nullptr;
  engine::GameObject* banner = nullptr;
  engine::Text* bannerTitle = nullptr;
};

class AdCardView : public engine::Component {
 public:
  static constexpr int kFeatureCount = 4;

  explicit AdCardView(AdCardViewParts parts);

  void awake() override;
  void update() override;
  void onDestroy() override;

  // The card on screen (for tests and the bot): none when no card is shown.
  AdTicket ShownTicket() const { return shown_; }

 private:
  void ShowCard(const LocalAdNetwork::Card& card);
  void Refresh(const LocalAdNetwork::Card& card);
  void PressClose();

  AdCardViewParts parts_;
  engine::Ref<engine::GameObject> card_, banner_;
  engine::Ref<engine::Button> _closeButton;
  int _closeHook = 0;
  AdTicket shown_ = 0;
  int shownSeconds_ = -1;
  int shownPhase_ = -1;
  bool bannerOn_ = false;
  std::uint32_t bannerFeature_ = ~0u;
  std::shared_ptr<const LocalizationData> titles_[kFeatureCount], taglines_[kFeatureCount];
  std::shared_ptr<const LocalizationData> rewardIn_, rewardEarned_, skipIn_, tapToClose_, welcomeBack_;
};

}  // namespace petloom
