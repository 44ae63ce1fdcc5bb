#include "game/services/ad_card_view.h"

#include <cmath>
#include <string>

#include "engine/device/language.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/scenes/ui_build.h"

namespace petloom {

namespace {

constexpr const char* kFeatureTitles[AdCardView::kFeatureCount] = {"ad_feature_nests_title", "ad_feature_battles_title",
                                                                   "ad_feature_eggs_title", "ad_feature_skins_title"};
constexpr const char* kFeatureLines[AdCardView::kFeatureCount] = {"ad_feature_nests_line", "ad_feature_battles_line",
                                                                  "ad_feature_eggs_line", "ad_feature_skins_line"};
constexpr unsigned kFeatureColors[AdCardView::kFeatureCount] = {0xff9f43, 0x5f7cff, 0x2fbf7f, 0xff6fa8};

const std::string& caption(const std::shared_ptr<const LocalizationData>& c) {
  static const std::string kEmpty;
  return c ? c->ForLanguage(engine::currentLanguage()) : kEmpty;
}

// The caption with its '#' replaced by `n`.
void setCounted(engine::Text& t, const std::shared_ptr<const LocalizationData>& c, int n) {
  const std::string& s = caption(c);
  const size_t at = s.find('#');
  if (at == std::string::npos) {
    t.setText(s);
    return;
  }
  t.text.assign(s, 0, at);
  t.text += std::to_string(n);
  t.text.append(s, at + 1);
}

}  // namespace

AdCardView::AdCardView(AdCardViewParts parts) : _parts(parts) {}

void AdCardView::awake() {
  for (int i = 0; i < kFeatureCount; ++i) {
    _titles[i] = LocalizationData::Load(kFeatureTitles[i]);
    _taglines[i] = LocalizationData::Load(kFeatureLines[i]);
  }
  _rewardIn = LocalizationData::Load("ad_reward_in");
  _rewardEarned = LocalizationData::Load("ad_reward_earned");
  _skipIn = LocalizationData::Load("ad_skip_in");
  _tapToClose = LocalizationData::Load("ad_tap_to_close");
  _welcomeBack = LocalizationData::Load("ad_welcome_back");
  _card.reset(_parts.card);
  _banner.reset(_parts.banner);
  _closeButton.reset(_parts.closeButton);
  if (engine::Button* b = _closeButton.get()) {
    engine::Ref<AdCardView> self(this);
    _closeHook = b->onClick.add([self] {
      if (AdCardView* v = self.get()) v->PressClose();
    });
  }
  if (auto* c = _card.get()) c->setActive(false);
  if (auto* b = _banner.get()) b->setActive(false);
}

void AdCardView::onDestroy() {
  if (engine::Button* b = _closeButton.get(); b && _closeHook) b->onClick.remove(_closeHook);
  _closeHook = 0;
}

void AdCardView::PressClose() {
  engine::Button* b = _closeButton.get();
  if (!b || !b->interactable || !_parts.network) return;
  b->interactable = false;
  // Too early to skip: the button works again.
  if (!_parts.network->PressClose()) b->interactable = true;
}

void AdCardView::ShowCard(const LocalAdNetwork::Card& card) {
  _shown = card.ticket;
  _shownSeconds = -1;
  _shownPhase = -1;
  const int feature = static_cast<int>(card.feature % kFeatureCount);
  if (_parts.poster) _parts.poster->color = ui::hex(kFeatureColors[feature]);
  if (_parts.title) _parts.title->setText(caption(_titles[feature]));
  if (_parts.tagline) _parts.tagline->setText(caption(_taglines[feature]));
  if (_parts.header) {
    _parts.header->gameObject().setActive(card.format == AdFormat::AppOpen);
    _parts.header->setText(caption(_welcomeBack));
  }
  if (engine::Button* b = _closeButton.get()) b->interactable = true;
  if (auto* c = _card.get()) c->setActive(true);
}

void AdCardView::Refresh(const LocalAdNetwork::Card& card) {
  const double total = card.format == AdFormat::Rewarded ? card.duration : std::max(card.closableAfter, 1e-6);
  const double left = std::max(0.0, total - card.elapsed);
  const int phase = card.format == AdFormat::Rewarded ? (card.rewarded ? 1 : 0) : (card.elapsed >= card.closableAfter ? 1 : 0);
  const int seconds = static_cast<int>(std::ceil(left));
  if (_parts.progress) _parts.progress->setFillAmount(static_cast<float>(std::min(1.0, card.elapsed / card.duration)));
  if (phase == _shownPhase && seconds == _shownSeconds) return;
  _shownPhase = phase;
  _shownSeconds = seconds;
  if (engine::Button* b = _closeButton.get())
    b->gameObject().setActive(card.format == AdFormat::Rewarded ? !card.rewarded : phase == 1);
  if (!_parts.status) return;
  if (card.format == AdFormat::Rewarded) {
    if (card.rewarded) _parts.status->setText(caption(_rewardEarned));
    else setCounted(*_parts.status, _rewardIn, seconds);
  } else if (phase == 0) {
    setCounted(*_parts.status, _skipIn, seconds);
  } else {
    _parts.status->setText(caption(_tapToClose));
  }
}

void AdCardView::update() {
  LocalAdNetwork* net = _parts.network;
  if (!net) return;
  const LocalAdNetwork::Card* card = net->ShownCard();
  if (!card) {
    if (_shown) {
      _shown = 0;
      if (auto* c = _card.get()) c->setActive(false);
    }
  } else {
    if (card->ticket != _shown) ShowCard(*card);
    Refresh(*card);
  }
  std::uint32_t feature = 0;
  const bool banner = net->BannerShown(&feature) && !card;
  if (banner != _bannerOn) {
    _bannerOn = banner;
    if (auto* b = _banner.get()) b->setActive(banner);
  }
  if (banner && feature != _bannerFeature) {
    _bannerFeature = feature;
    if (_parts.bannerTitle) _parts.bannerTitle->setText(caption(_titles[feature % kFeatureCount]));
  }
}

}  // namespace petloom
