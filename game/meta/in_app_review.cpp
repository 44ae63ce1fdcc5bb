/*
 * Answers a review request with yes or no, then runs one card from opening to closing. The end
 * callback passes from LaunchReviewFlow into the card, which keeps it until OnPreClose, so both
 * buttons end the flow through the same close path.
 */
#include "game/meta/in_app_review.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/core/behaviour_extension.h"
#include "game/core/shown.h"

namespace petloom {

void ReviewCard::Connect(const Links& links) {
  lit_.clear();
  for (engine::GameObject* s : links.litStars) lit_.emplace_back(s);
}

void ReviewCard::Open(std::function<void()> ended) {
  ended_ = std::move(ended);
  Show();
}

void ReviewCard::OnPreShow() {
  chosen_ = 0;
  for (auto& s : lit_) setShown(s, false);
}

void ReviewCard::OnClickStar(int index) {
  if (index < 0 || index >= static_cast<int>(lit_.size())) return;
  // Tapping index 2 stores 3 and lights places 0 to 2; a later, lower tap switches the higher
  // stars off again.
  chosen_ = index + 1;
  for (int i = 0; i < static_cast<int>(lit_.size()); ++i) setShown(lit_[static_cast<std::size_t>(i)], i <= index);
}

void ReviewCard::OnClick_Submit() {
  if (!IsShown()) return;
  // Submitting with no star tapped sends nothing: it is the same as Not now.
  if (chosen_ > 0) {
    submitted_ = chosen_;
    engine::Log::infof("review: {} of {} stars", chosen_, lit_.size());
  }
  Leave();
}

void ReviewCard::OnClick_NotNow() {
  if (!IsShown()) return;
  Leave();
}

void ReviewCard::Leave() { Close(); }

void ReviewCard::OnPreClose() {
  // The flow ends once, when the player leaves the card.
  std::function<void()> ended = std::move(ended_);
  // Emptied before the call, so a new callback stored while `ended` runs is not wiped out.
  ended_ = nullptr;
  if (ended) ended();
}

void InAppReview::RequestReviewFlow(std::function<void(bool ok)> done) {
  if (!done) return;
  // The delayed answer holds a handle, not a raw pointer, so a card destroyed meanwhile is read as
  // null and answers false.
  engine::Ref<ReviewCard> card(card_);
  BehaviourExtension::CallWithDelayRealTime(*this, 0.0f, [card, done = std::move(done)] {
    ReviewCard* c = card.get();
    done(c && !c->IsShown());
  });
}

void InAppReview::LaunchReviewFlow(std::function<void()> ended) {
  ReviewCard* c = card_.get();
  if (!c || c->IsShown()) {
    if (ended) ended();
    return;
  }
  c->Open(std::move(ended));
}

}  // namespace petloom
