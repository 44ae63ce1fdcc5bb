#include "game/endgame/complete_panel.h"

#include <cmath>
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
#include "game/core/gameplay_controller.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/endgame/reward_grants.h"
#include "game/runner/attach_item.h"
#include "game/runner/player_controller.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {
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
  const auto r = fmt::format_to_n(buf, sizeof buf, f, std::forward<Args>(args)...);
  t->text.assign(buf, r.out);
}
}  // namespace

void CompletePanel::Connect(Links links) {
  _title.reset(links.title);
  _claim.reset(links.claim);
  _iconItem.reset(links.iconItem);
  _itemObj.reset(links.itemObj);
  _getItemButton.reset(links.getItemButton);
  _closeGiftButton.reset(links.closeGiftButton);
  _textClaim.reset(links.textClaim);
  _moneyText.reset(links.moneyText);
  _pointer.reset(links.wheelPointerTransform);
  _wheelInfos = std::move(links.wheelInfos);
  _swingFrom = links.swingFromAngle;
  _swingTo = links.swingToAngle;
  _swingTime = links.swingTime > 0.0f ? links.swingTime : 0.9f;
  _runner.reset(links.runner);
  if (_wheelInfos.empty())
    engine::Log::warnf("CompletePanel \"{}\": the wheel has no entries; its claim is the plain one",
                       gameObject().name());
  engine::Ref<CompletePanel> self(this);
  if (auto* b = _getItemButton.get()) _getHook = b->onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_GetItem();
  });
  if (auto* b = _closeGiftButton.get()) _closeHook = b->onClick.add([self] {
    if (auto* p = self.get()) p->OnClick_CloseGift();
  });
}

void CompletePanel::onDestroy() {
  if (auto* b = _getItemButton.get(); b && _getHook) b->onClick.remove(_getHook);
  if (auto* b = _closeGiftButton.get(); b && _closeHook) b->onClick.remove(_closeHook);
  _titleTween.kill();
  _offerTween.kill();
}

void CompletePanel::onEnable() { Show(); }

void CompletePanel::onDisable() {
  _titleTween.kill();
  _offerTween.kill();
  BehaviourExtension::Cancel(_showClaim);
}

void CompletePanel::Show() {
  _index = 0;
  _direction = 1;
  _swingClock = 0.0f;
  SetPointerAngle(_swingFrom);
  ShowStep();

  // The worn attach item, offered while still locked; offering it marks it collected.
  item_id = -1;
  PlayerController* runner = _runner.get();
  AttachItem* worn = runner ? runner->CurrentItem() : nullptr;
  const int wornId = worn ? worn->skinId : -1;
  engine::GameObject* offer = _itemObj.get();
  if (wornId >= 0 && PreferencesManager::IsSkinLocking(wornId)) {
    item_id = wornId;
    PreferencesManager::SetSkinCollected(wornId, true);
    if (auto* b = _getItemButton.get()) b->interactable = true;
    if (offer) {
      offer->setActive(true);
      offer->transform().setLocalScale(engine::vec3(0.0f));
      _offerTween.kill();
      _offerTween = engine::tw::scale(*offer, 1.0f, kOfferScaleTime).ease(engine::Ease::OutBack).unscaled();
    }
  } else if (offer) {
    offer->setActive(false);
  }

  if (engine::GameObject* title = _title.get()) {
    if (auto* rect = title->getComponent<engine::RectNode>()) {
      rect->anchoredPosition.y = kTitleStartY;
      engine::Ref<engine::RectNode> r(rect);
      _titleTween.kill();
      _titleTween = engine::tw::to([r] { return r ? r->anchoredPosition.y : 0.0f; },
                                   [r](float y) {
                                     if (auto* n = r.get()) n->anchoredPosition.y = y;
                                   },
                                   kTitleEndY, kTitleDropTime)
                        .ease(engine::Ease::OutBounce)
                        .target(*title)
                        .unscaled();
    }
  }
  if (engine::GameObject* claim = _claim.get()) {
    claim->setActive(false);
    BehaviourExtension::Cancel(_showClaim);
    engine::Ref<engine::GameObject> group(claim);
    _showClaim = BehaviourExtension::CallWithDelayTime(*this, kClaimShowDelay, [group] {
      if (auto* g = group.get()) g->setActive(true);
    });
  }
}

void CompletePanel::SetPointerAngle(float degrees) {
  if (engine::GameObject* p = _pointer.get())
    p->transform().setLocalRotation(engine::eulerZXY(engine::vec3(0.0f, 0.0f, degrees - 90.0f)));
}

float CompletePanel::PointerAngle() const {
  engine::GameObject* p = _pointer.get();
  if (!p) return _swingFrom;
  const engine::vec3 up = p->transform().up();
  return engine::mathf::atan2Deg(up.y, up.x);
}

void CompletePanel::update() {
  // The swing: a ping-pong between the two angles, in real time.
  _swingClock += engine::Time::unscaledDeltaTime();
  const float t = engine::mathf::pingPong(_swingClock / _swingTime, 1.0f);
  SetPointerAngle(_swingFrom + (_swingTo - _swingFrom) * t);
  OnUpdateWheel();
}

void CompletePanel::OnUpdateWheel() {
  const int n = static_cast<int>(_wheelInfos.size());
  if (n == 0) return;
  const float angle = PointerAngle();
  const WheelInfo& cur = _wheelInfos[static_cast<std::size_t>(_index)];
  if (_direction > 0) {
    if (angle > cur.upperAngle || _index + 1 >= n) {
      if (_index + 1 >= n) _direction = -1;
      return;
    }
    ++_index;
    if (_index == n - 1) _direction = -1;
  } else {
    if (angle < cur.lowerAngle || _index == 0) {
      if (_index == 0) _direction = 1;
      return;
    }
    --_index;
    if (_index == 0) _direction = 1;
  }
  ShowStep();
  onWheelChangeValue.invoke(_wheelInfos[static_cast<std::size_t>(_index)].wheelValue);
}

void CompletePanel::ShowStep() {
  const int value = CurrentWheelMulValue();
  setFormatted(_textClaim.get(), "领取 x{}", value);
  setFormatted(_moneyText.get(), "+{}", Wallet::SaturatingMultiply(value, 100));
}

int CompletePanel::CurrentWheelMulValue() const {
  if (_wheelInfos.empty()) return 1;
  return _wheelInfos[static_cast<std::size_t>(_index)].wheelValue;
}

void CompletePanel::OnClick_GetItem() {
  if (item_id == -1) return;
  engine::Button* button = _getItemButton.get();
  if (button && !button->interactable) return;
  if (button) button->interactable = false;
  engine::Ref<CompletePanel> self(this);
  const bool showing = AdsControllerExtension::ShowReward(
      [self] {
        if (auto* p = self.get()) p->GrantItem();
      },
      engine::Ref<engine::GameObject>(&gameObject()));
  if (!showing && button) button->interactable = true;
}

void CompletePanel::GrantItem() {
  if (item_id == -1) return;
  AnalyticsManager::PushEventReciveSkin();
  GrantAfterReward(RewardGrant::AttachItem, item_id);
  item_id = -1;
  GameplayController::Invoke(GameplayController::CheckItemAction);
  if (auto* o = _itemObj.get()) o->setActive(false);
}

void CompletePanel::OnClick_CloseGift() {
  if (auto* o = _itemObj.get()) o->setActive(false);
}

}  // namespace petloom
