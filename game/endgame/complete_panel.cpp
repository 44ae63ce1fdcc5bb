/*
 * Drives the panel after the finish from a clock and its buttons. Enabling runs Show, which resets
 * the wheel, decides on the item offer, drops the title and schedules the claim group. Each update
 * swings the pointer, and OnUpdateWheel turns its angle into _index, which both the captions and
 * CurrentWheelMulValue read. The item offer is a separate path: a press asks for an advert and
 * GrantItem runs on its reward, with item_id as the mark that an offer is open.
 */
#include "game/endgame/complete_panel.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/core/behaviour_extension.h"
#include "game/core/caption_fill.h"
#include "game/core/localization_data.h"
#include "game/core/gameplay_controller.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/endgame/reward_grants.h"
#include "game/endgame/rewarded_press.h"
#include "game/runner/attach_item.h"
#include "game/runner/player_controller.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {
// The title's anchor falls 800 units, from 550 to -250.
constexpr float kTitleStartY = 550.0f;
constexpr float kTitleEndY = -250.0f;
constexpr float kTitleDropTime = 0.8f;
constexpr float kClaimShowDelay = 3.0f;
constexpr float kOfferScaleTime = 0.2f;

// Writes into the text's own string without a new allocation once it has grown.
template <class... Args>
void setFormatted(engine::Text* t, fmt::format_string<Args...> f, Args&&... args) {
  if (!t) return;
  char buf[64];
  // At most 64 characters are written and r.out points just past the last one, so longer text is
  // cut and no terminator is needed.
  const auto r = fmt::format_to_n(buf, sizeof buf, f, std::forward<Args>(args)...);
  t->text.assign(buf, r.out);
}
}  // namespace

void CompletePanel::Connect(Links links) {
  title_.reset(links.title);
  claim_.reset(links.claim);
  iconItem_.reset(links.iconItem);
  itemObj_.reset(links.itemObj);
  getItemButton_.reset(links.getItemButton);
  closeGiftButton_.reset(links.closeGiftButton);
  textClaim_.reset(links.textClaim);
  moneyText_.reset(links.moneyText);
  pointer_.reset(links.wheelPointerTransform);
  wheelInfos_ = std::move(links.wheelInfos);
  swingFrom_ = links.swingFromAngle;
  swingTo_ = links.swingToAngle;
  // update divides by this time, so zero and negative values are replaced.
  swingTime_ = links.swingTime > 0.0f ? links.swingTime : 0.9f;
  runner_.reset(links.runner);
  if (wheelInfos_.empty())
    engine::Log::warnf("CompletePanel \"{}\": the wheel has no entries; its claim is the plain one",
                       gameObject().name());
  // The button callbacks hold a Ref instead of a bare pointer, so a press after the panel is gone
  // finds nothing to call.
  engine::Ref<CompletePanel> self(this);
  if (auto* b = getItemButton_.get()) getHook_ = b->onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_GetItem();
  });
  if (auto* b = closeGiftButton_.get()) _closeHook = b->onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_CloseGift();
  });
}

void CompletePanel::onDestroy() {
  if (auto* b = getItemButton_.get(); b && getHook_) b->onClick.remove(getHook_);
  if (auto* b = closeGiftButton_.get(); b && _closeHook) b->onClick.remove(_closeHook);
  titleTween_.kill();
  offerTween_.kill();
}

void CompletePanel::onEnable() { Show(); }

// Cancelling the delayed call keeps the claim group from appearing for a panel that has been
// hidden meanwhile.
void CompletePanel::onDisable() {
  titleTween_.kill();
  offerTween_.kill();
  BehaviourExtension::Cancel(showClaim_);
}

void CompletePanel::Show() {
  // Index, direction and pointer are reset together: entry 0 lies at the larger angles, where the
  // default swing begins, and direction +1 walks toward the smaller ones.
  _index = 0;
  direction_ = 1;
  swingClock_ = 0.0f;
  SetPointerAngle(swingFrom_);
  ShowStep();

  // The worn attach item, offered while still locked; offering it marks it collected.
  item_id = -1;
  PlayerController* runner = runner_.get();
  AttachItem* worn = runner ? runner->CurrentItem() : nullptr;
  const int wornId = worn ? worn->skinId : -1;
  // Copied and cleared at once, so a skip holds for this Show alone.
  const int skip = skipItem_;
  skipItem_ = -1;
  engine::GameObject* offer = itemObj_.get();
  if (wornId >= 0 && wornId != skip && PreferencesManager::IsSkinLocking(wornId)) {
    // When nothing is offered item_id stays -1, and that turns OnClick_GetItem and GrantItem into
    // no-ops.
    item_id = wornId;
    PreferencesManager::SetSkinCollected(wornId, true);
    // An earlier granted offer leaves the button non-interactable, so each new offer switches it
    // on again.
    if (auto* b = getItemButton_.get()) b->interactable = true;
    if (offer) {
      offer->setActive(true);
      offer->transform().setLocalScale(engine::vec3(0.0f));
      offerTween_.kill();
      offerTween_ = engine::tw::scale(*offer, 1.0f, kOfferScaleTime).ease(engine::Ease::OutBack).unscaled();
    }
  } else if (offer) {
    offer->setActive(false);
  }

  if (engine::GameObject* title = title_.get()) {
    if (auto* rect = title->getComponent<engine::RectNode>()) {
      // Put back at the top first, because the tween starts from whatever position it reads.
      rect->anchoredPosition.y = kTitleStartY;
      engine::Ref<engine::RectNode> r(rect);
      titleTween_.kill();
      titleTween_ = engine::tw::to([r] { return r ? r->anchoredPosition.y : 0.0f; },
                                   [r](float y) {
                                     if (auto* n = r.get()) n->anchoredPosition.y = y;
                                   },
                                   kTitleEndY, kTitleDropTime)
                        .ease(engine::Ease::OutBounce)
                        .target(*title)
                        .unscaled();
    }
  }
  if (engine::GameObject* claim = claim_.get()) {
    claim->setActive(false);
    // A second Show drops the earlier call, so the claim group waits its full delay again.
    BehaviourExtension::Cancel(showClaim_);
    engine::Ref<engine::GameObject> group(claim);
    showClaim_ = BehaviourExtension::CallWithDelayTime(*this, kClaimShowDelay, [group] {
      if (auto* g = group.get()) g->setActive(true);
    });
  }
}

// An unrotated up vector points at 90 degrees, hence the subtraction: an angle of 150 becomes a z
// rotation of 60.
void CompletePanel::SetPointerAngle(float degrees) {
  if (engine::GameObject* p = pointer_.get())
    p->transform().setLocalRotation(engine::eulerZXY(engine::vec3(0.0f, 0.0f, degrees - 90.0f)));
}

float CompletePanel::PointerAngle() const {
  engine::GameObject* p = pointer_.get();
  if (!p) return swingFrom_;
  const engine::vec3 up = p->transform().up();
  return engine::mathf::atan2Deg(up.y, up.x);
}

void CompletePanel::update() {
  // The swing: a ping-pong between the two angles, in real time.
  swingClock_ += engine::Time::unscaledDeltaTime();
  // With the defaults, 1.35 s on the clock gives 1.5, which folds back to 0.5 and an angle of 90
  // on the way back.
  const float t = engine::mathf::pingPong(swingClock_ / swingTime_, 1.0f);
  SetPointerAngle(swingFrom_ + (swingTo_ - swingFrom_) * t);
  OnUpdateWheel();
}

// Moves at most one entry per call, so after a long frame the index catches up over the following
// ones. With entry 0 covering 150 to 120, an angle of 119 moves the index to 1, and on the way
// back an angle of 120 or more returns it to 0.
void CompletePanel::OnUpdateWheel() {
  const int n = static_cast<int>(wheelInfos_.size());
  if (n == 0) return;
  const float angle = PointerAngle();
  const WheelInfo& cur = wheelInfos_[static_cast<std::size_t>(_index)];
  if (direction_ > 0) {
    // The end test also covers a wheel of one entry: the direction flips on each call and the
    // index stays 0.
    if (angle > cur.upperAngle || _index + 1 >= n) {
      if (_index + 1 >= n) direction_ = -1;
      return;
    }
    ++_index;
    if (_index == n - 1) direction_ = -1;
  } else {
    if (angle < cur.lowerAngle || _index == 0) {
      if (_index == 0) direction_ = 1;
      return;
    }
    --_index;
    if (_index == 0) direction_ = 1;
  }
  // Reached only when the index has changed, so texts and listeners are not touched on the other
  // frames.
  ShowStep();
  onWheelChangeValue.invoke(wheelInfos_[static_cast<std::size_t>(_index)].wheelValue);
}

void CompletePanel::ShowStep() {
  const int value = CurrentWheelMulValue();
  if (engine::Text* t = textClaim_.get()) {
    // Loaded on first use and then shared by later calls.
    static const std::shared_ptr<const LocalizationData> claimTimes = LocalizationData::Load("claim_times");
    char number[16], label[96];
    const auto r = fmt::format_to_n(number, sizeof number, "{}", value);
    t->text.assign(FillCaption(*claimTimes, "Claim x#", std::string_view(number, r.out), label));
  }
  // A value of 3 shows "+300"; a product too large for an int shows the wallet's upper limit.
  setFormatted(moneyText_.get(), "+{}", Wallet::SaturatingMultiply(value, 100));
}

int CompletePanel::CurrentWheelMulValue() const {
  if (wheelInfos_.empty()) return 1;
  return wheelInfos_[static_cast<std::size_t>(_index)].wheelValue;
}

void CompletePanel::OnClick_GetItem() {
  if (item_id == -1) return;
  engine::Button* button = getItemButton_.get();
  if (button && !button->interactable) return;
  // Switched off before the advert is asked for, so a second press cannot ask for another one
  // meanwhile.
  if (button) button->interactable = false;
  engine::Ref<CompletePanel> self(this);
  // The button comes back when no advert could be shown or it closed without rewarding.
  ShowRewardForPress(
      *this,
      [self] {
        if (auto* p = self.get()) p->GrantItem();
      },
      [self] {
        // After a grant item_id is -1, so the button of a finished offer does not come back.
        if (auto* p = self.get(); p && p->item_id != -1)
          if (engine::Button* b = p->getItemButton_.get()) b->interactable = true;
      });
}

// item_id is cleared once the grant has used it, so a repeated reward call gives nothing.
// CheckItemAction follows the grant, so its listeners run after the item has been handed over.
void CompletePanel::GrantItem() {
  if (item_id == -1) return;
  AnalyticsManager::PushEventReciveSkin();
  GrantAfterReward(RewardGrant::AttachItem, item_id);
  item_id = -1;
  GameplayController::Invoke(GameplayController::CheckItemAction);
  if (auto* o = itemObj_.get()) o->setActive(false);
}

// Only hides the offer. item_id is kept, so an advert already under way can still grant the item.
void CompletePanel::OnClick_CloseGift() {
  if (auto* o = itemObj_.get()) o->setActive(false);
}

}  // namespace petloom
