/*
 * Mirrors the local ad network on screen by polling it on each update. A new ticket sets up the
 * card's poster, captions and close button once; after that a refresh moves the progress bar and
 * rewrites the countdown only when it changes. The remembered ticket, phase and seconds say what
 * is already drawn. Close presses go back to the network, and the card is hidden once the network
 * stops reporting it.
 */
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

// These three tables run in parallel: entry i of each belongs to the same feature, so change them
// together and keep kFeatureCount in step.
constexpr const char* kFeatureTitles[AdCardView::kFeatureCount] = {"ad_feature_nests_title", "ad_feature_battles_title",
                                                                   "ad_feature_eggs_title", "ad_feature_skins_title"};
constexpr const char* kFeatureLines[AdCardView::kFeatureCount] = {"ad_feature_nests_line", "ad_feature_battles_line",
                                                                  "ad_feature_eggs_line", "ad_feature_skins_line"};
constexpr unsigned kFeatureColors[AdCardView::kFeatureCount] = {0xff9f43, 0x5f7cff, 0x2fbf7f, 0xff6fa8};

// Reads the language at each call, but text already on screen stays as it was written. A null
// caption gives an empty string, static because a reference is returned.
const std::string& caption(const std::shared_ptr<const LocalizationData>& c) {
  static const std::string kEmpty;
  return c ? c->ForLanguage(engine::currentLanguage()) : kEmpty;
}

// The caption with its '#' replaced by `n`.
void setCounted(engine::Text& t, const std::shared_ptr<const LocalizationData>& c, int n) {
  const std::string& s = caption(c);
  // Only the first '#' counts. With "Skip in #s" and n = 5, at is 8, and the pieces joined are
  // "Skip in ", "5" and "s".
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

AdCardView::AdCardView(AdCardViewParts parts) : parts_(parts) {}

void AdCardView::awake() {
  for (int i = 0; i < kFeatureCount; ++i) {
    titles_[i] = LocalizationData::Load(kFeatureTitles[i]);
    taglines_[i] = LocalizationData::Load(kFeatureLines[i]);
  }
  rewardIn_ = LocalizationData::Load("ad_reward_in");
  rewardEarned_ = LocalizationData::Load("ad_reward_earned");
  skipIn_ = LocalizationData::Load("ad_skip_in");
  tapToClose_ = LocalizationData::Load("ad_tap_to_close");
  welcomeBack_ = LocalizationData::Load("ad_welcome_back");
  card_.reset(parts_.card);
  banner_.reset(parts_.banner);
  _closeButton.reset(parts_.closeButton);
  if (engine::Button* b = _closeButton.get()) {
    // The hook holds a handle instead of this, so a press after the view is gone does nothing.
    engine::Ref<AdCardView> self(this);
    _closeHook = b->onClick.add([self] {
      if (AdCardView* v = self.get()) v->PressClose();
    });
  }
  // Both start hidden to match shown_ = 0 and bannerOn_ = false, since update() switches them only
  // on a change.
  if (auto* c = card_.get()) c->setActive(false);
  if (auto* b = banner_.get()) b->setActive(false);
}

void AdCardView::onDestroy() {
  if (engine::Button* b = _closeButton.get(); b && _closeHook) b->onClick.remove(_closeHook);
  _closeHook = 0;
}

void AdCardView::PressClose() {
  engine::Button* b = _closeButton.get();
  if (!b || !b->interactable || !parts_.network) return;
  // Disabled before the network is asked, so a second press is ignored while the card closes.
  // ShowCard() enables it for the next card.
  b->interactable = false;
  // Too early to skip: the button works again.
  if (!parts_.network->PressClose()) b->interactable = true;
}

void AdCardView::ShowCard(const LocalAdNetwork::Card& card) {
  shown_ = card.ticket;
  // No real phase or second count is -1, so the next Refresh() writes the status even if it equals
  // the previous card's.
  shownSeconds_ = -1;
  shownPhase_ = -1;
  const int feature = static_cast<int>(card.feature % kFeatureCount);
  if (parts_.poster) parts_.poster->color = ui::hex(kFeatureColors[feature]);
  if (parts_.title) parts_.title->setText(caption(titles_[feature]));
  if (parts_.tagline) parts_.tagline->setText(caption(taglines_[feature]));
  if (parts_.header) {
    parts_.header->gameObject().setActive(card.format == AdFormat::AppOpen);
    parts_.header->setText(caption(welcomeBack_));
  }
  if (engine::Button* b = _closeButton.get()) b->interactable = true;
  if (auto* c = card_.get()) c->setActive(true);
}

void AdCardView::Refresh(const LocalAdNetwork::Card& card) {
  // A rewarded card counts down its whole duration, other formats the time until they can be
  // closed. With closableAfter 5 and elapsed 3.2, left is 1.8 and is shown as 2, so 0 appears only
  // when the time is up.
  const double total = card.format == AdFormat::Rewarded ? card.duration : std::max(card.closableAfter, 1e-6);
  const double left = std::max(0.0, total - card.elapsed);
  const int phase = card.format == AdFormat::Rewarded ? (card.rewarded ? 1 : 0) : (card.elapsed >= card.closableAfter ? 1 : 0);
  const int seconds = static_cast<int>(std::ceil(left));
  if (parts_.progress) parts_.progress->setFillAmount(static_cast<float>(std::min(1.0, card.elapsed / card.duration)));
  // The bar above moves on each call, the rest only on a change. The phase is compared too,
  // because it can flip while the seconds stay the same.
  if (phase == shownPhase_ && seconds == shownSeconds_) return;
  shownPhase_ = phase;
  shownSeconds_ = seconds;
  if (engine::Button* b = _closeButton.get())
    b->gameObject().setActive(card.format == AdFormat::Rewarded ? !card.rewarded : phase == 1);
  if (!parts_.status) return;
  if (card.format == AdFormat::Rewarded) {
    if (card.rewarded) parts_.status->setText(caption(rewardEarned_));
    else setCounted(*parts_.status, rewardIn_, seconds);
  } else if (phase == 0) {
    setCounted(*parts_.status, skipIn_, seconds);
  } else {
    parts_.status->setText(caption(tapToClose_));
  }
}

void AdCardView::update() {
  LocalAdNetwork* net = parts_.network;
  if (!net) return;
  const LocalAdNetwork::Card* card = net->ShownCard();
  if (!card) {
    if (shown_) {
      shown_ = 0;
      if (auto* c = card_.get()) c->setActive(false);
    }
  } else {
    // Comparing tickets catches a new card that follows the last one with no empty update between
    // them.
    if (card->ticket != shown_) ShowCard(*card);
    Refresh(*card);
  }
  std::uint32_t feature = 0;
  // The banner gives way while a full-screen card is up.
  const bool banner = net->BannerShown(&feature) && !card;
  if (banner != bannerOn_) {
    bannerOn_ = banner;
    if (auto* b = banner_.get()) b->setActive(banner);
  }
  // The feature is kept while the strip is hidden, so the title is rewritten only when a different
  // one is advertised.
  if (banner && feature != bannerFeature_) {
    bannerFeature_ = feature;
    if (parts_.bannerTitle) parts_.bannerTitle->setText(caption(titles_[feature % kFeatureCount]));
  }
}

}  // namespace petloom
