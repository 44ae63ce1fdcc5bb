/*
 * Runs the four kinds of shop on a land: buying items, converting the cart's items, a faster walk
 * and doubling the cart. Each stays hidden until the visit starts, and using one of its areas
 * leads to a popup whose claim action does the work. Buying pays with coins or, failing that, a
 * rewarded advert; speed and doubling need the rewarded advert; converting asks for an advert
 * before its popup opens. Adverts and popups finish later, so their callbacks hold Refs and look
 * the shop and runner up again before acting.
 */
#include "game/endgame/endgame_shops.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/data/mission_daily_so.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/core/object_pools.h"
#include "game/core/shown.h"
#include "game/data/wallet.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/endgame_popups.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {

// A shop without its popup cannot sell: it says so once and stays hidden.
template <class Popup>
bool keepPopup(engine::Component& shop, engine::Ref<Popup>& slot, Popup* popup,
               const engine::Ref<engine::GameObject>& group, bool& warned) {
  // The slot is set even when popup is null: the shops test it at the start of a visit and stay
  // hidden while it is empty. The warned flag belongs to the shop, so a repeated Init logs once.
  slot.reset(popup);
  if (popup) return true;
  if (!warned) engine::Log::warnf("Shop \"{}\": no popup given; the shop stays hidden", shop.gameObject().name());
  warned = true;
  setShown(group, false);
  return false;
}

PlayerCartController* cartOf(PlayerController& runner) { return &runner.Parts().playerCartController; }

}  // namespace

// ---------------------------------------------------------------- buy

void ShopBuyItem::Connect(const Links& links) {
  group_.reset(links.interacableCanvas);
  // areas[i] trades in kShopKindOrder[i], so the links must follow that order.
  for (int i = 0; i < kShopKinds; ++i) areas_[i].reset(links.areas[i]);
  shopPosition_.reset(links.shopPosition);
}

void ShopBuyItem::Init(BuyItemPopup* buyItemPopup) {
  keepPopup(*this, _popup, buyItemPopup, group_, warnedNoPopup_);
  setShown(group_, false);
}

// Doubles as the test for whether a visit is still on, because StartEndgame shows the canvas and
// FinishEndgame hides it. Without a linked canvas the shop counts as closed.
bool ShopBuyItem::IsOpen() const {
  auto* g = group_.get();
  return g && g->activeSelf();
}

void ShopBuyItem::StartEndgame() {
  if (!_popup.get()) return;
  engine::Ref<ShopBuyItem> self(this);
  for (int i = 0; i < kShopKinds; ++i) {
    BaseInteraction* area = areas_[i].get();
    if (!area) continue;
    area->gameObject().setActive(true);
    // A constant for this pass, copied into the callback, so each area keeps its own kind.
    const CartItemType kind = kShopKindOrder[i];
    area->Init([self, kind](PlayerController& cart) {
      if (auto* s = self.get()) s->Buy(kind, cart);
    }, {});
  }
  setShown(group_, true);
}

void ShopBuyItem::FinishEndgame() { setShown(group_, false); }

void ShopBuyItem::Buy(CartItemType kind, PlayerController& cart) {
  BuyItemPopup* popup = _popup.get();
  if (!popup) return;
  engine::Ref<ShopBuyItem> self(this);
  engine::Ref<PlayerController> runner(&cart);
  // Set on each entry, so the claim acts for the kind and runner that came last. The balance here
  // only picks which claim is displayed; Claim checks it again and may pay differently.
  popup->Init(kind, BUY_AMOUNT, !Wallet::CanAfford(BUY_PRICE), [self, runner, kind] {
    ShopBuyItem* s = self.get();
    PlayerController* r = runner.get();
    if (s && r) s->Claim(kind, *r);
  });
  popup->Show();
}

// If coins arrive while the advert claim is showing, the press pays with coins; if they are spent
// while the money claim is showing, it falls through to the advert.
void ShopBuyItem::Claim(CartItemType kind, PlayerController& cart) {
  BuyItemPopup* popup = _popup.get();
  // The balance decides now, not when the popup opened.
  if (Wallet::TrySpendCoin(BUY_PRICE)) {
    AnalyticsManager::PushEventBuyShop();
    AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
    GiveItems(kind, cart);
    return;
  }
  engine::Ref<ShopBuyItem> self(this);
  engine::Ref<PlayerController> runner(&cart);
  const bool showing = AdsControllerExtension::ShowReward(
      [self, runner, kind] {
        ShopBuyItem* s = self.get();
        PlayerController* r = runner.get();
        if (!s || !r || !s->IsOpen()) return;  // the visit ended while the advert played
        AnalyticsManager::PushEventBuyShopAds();
        s->GiveItems(kind, *r);
      },
      engine::Ref<engine::GameObject>(&gameObject()));
  // No advert started, so no callback will close the popup; the buttons locked by the press are
  // given back for another try.
  if (!showing && popup) popup->SetButtonsInteractable(true);
}

void ShopBuyItem::GiveItems(CartItemType kind, PlayerController& cart) {
  // Counted once per purchase, not once per item.
  MissionDailySO::Instance().CountFoodBought(kind);
  PlayerCartController* items = cartOf(cart);
  auto* pool = SingletonDynamicObjectPool::Instance();
  const engine::vec3 at = shopPosition_.get() ? shopPosition_->transform().position()
                                              : gameObject().transform().position();
  // A missing pool skips the loop, and an exhausted one ends it early: failing at i = 2 means two
  // items were given, which is the number logged. The popup closes in each case.
  for (int i = 0; items && pool && i < BUY_AMOUNT; ++i) {
    auto* item = dynamic_cast<CartItem*>(pool->GetItemFromPool(CartItem::PoolKeyOf(kind)));
    if (!item) {
      engine::Log::warnf("ShopBuyItem \"{}\": the pool has no free {}; {} of {} given", gameObject().name(),
                         EnumToString(kind), i, BUY_AMOUNT);
      break;
    }
    item->GetItemFromPool(nullptr);
    item->gameObject().transform().setPosition(at);
    items->AddItemToCart(*item);
  }
  if (BuyItemPopup* popup = _popup.get()) popup->Close();
}

// ---------------------------------------------------------------- exchange

void ShopExchangeItem::Connect(const Links& links) {
  group_.reset(links.interacableCanvas);
  for (int i = 0; i < kShopKinds; ++i) areas_[i].reset(links.areas[i]);
  shopTransform_.reset(links.shopTransform);
}

void ShopExchangeItem::Init(ExchangeFoodPopup* exchangeFoodPopup) {
  // Hidden first, so both outcomes of the popup check leave the canvas off until OnStartEndgame.
  // The areas are bound here, whereas the buy shop binds its areas at every start.
  setShown(group_, false);
  if (!keepPopup(*this, _popup, exchangeFoodPopup, group_, warnedNoPopup_)) return;
  engine::Ref<ShopExchangeItem> self(this);
  for (int i = 0; i < kShopKinds; ++i) {
    BaseInteraction* area = areas_[i].get();
    if (!area) continue;
    const CartItemType kind = kShopKindOrder[i];
    area->Init([self, kind](PlayerController& cart) {
      if (auto* s = self.get()) s->Exchange(kind, cart);
    }, {});
  }
}

void ShopExchangeItem::OnStartEndgame() {
  if (_popup.get()) setShown(group_, true);
}

void ShopExchangeItem::FinishEndgame() { setShown(group_, false); }

// The advert comes before the offer. Popup, runner and item count are all looked up in its
// callback, so the popup shows the cart as it is when the offer opens.
void ShopExchangeItem::Exchange(CartItemType kind, PlayerController& cart) {
  engine::Ref<ShopExchangeItem> self(this);
  engine::Ref<PlayerController> runner(&cart);
  AdsControllerExtension::ShowInter([self, runner, kind] {
    ShopExchangeItem* s = self.get();
    PlayerController* r = runner.get();
    ExchangeFoodPopup* popup = s ? s->_popup.get() : nullptr;
    if (!popup || !r) return;
    // The total over the cart, not a count of this kind: a total of 8 reads "+ 8".
    const int count = r->Parts().playerCartController.TotalItemCount();
    popup->Init(kind, count, [self, runner, kind] {
      ShopExchangeItem* s2 = self.get();
      PlayerController* r2 = runner.get();
      if (s2 && r2) s2->Claim(kind, *r2);
    });
    popup->Show();
  });
}

// Takes no coins and asks for no further advert: the press converts at once and closes the popup.
void ShopExchangeItem::Claim(CartItemType kind, PlayerController& cart) {
  const engine::vec3 from = shopTransform_.get() ? shopTransform_->transform().position()
                                                 : gameObject().transform().position();
  if (PlayerCartController* items = cartOf(cart)) items->ConvertItemToItem(kind, from);
  MissionDailySO::Instance().CountFoodExchanged(kind);
  if (ExchangeFoodPopup* popup = _popup.get()) popup->Close();
}

// ---------------------------------------------------------------- speed

void ShopSpeed::Connect(const Links& links) {
  group_.reset(links.interacableCanvas);
  area_.reset(links.speedInteraction);
  movement_.reset(links.movement);
}

void ShopSpeed::Init(SpeedX3Popup* speedX3Popup) {
  setShown(group_, false);
  if (!keepPopup(*this, _popup, speedX3Popup, group_, warnedNoPopup_)) return;
  engine::Ref<ShopSpeed> self(this);
  if (BaseInteraction* area = area_.get())
    area->Init([self](PlayerController& cart) {
      if (auto* s = self.get()) s->BuffSpeed(cart);
    }, {});
}

void ShopSpeed::OnStartEndgame() {
  if (_popup.get()) setShown(group_, true);
}

// Only hides the canvas; the step chosen by GrantBuff is not changed here.
void ShopSpeed::FinishEndgame() { setShown(group_, false); }

void ShopSpeed::BuffSpeed(PlayerController&) {
  SpeedX3Popup* popup = _popup.get();
  if (!popup) return;
  engine::Ref<ShopSpeed> self(this);
  popup->Init([self] {
    ShopSpeed* s = self.get();
    if (!s) return;
    const bool showing = AdsControllerExtension::ShowReward(
        [self] {
          if (auto* s2 = self.get()) s2->GrantBuff();
        },
        engine::Ref<engine::GameObject>(&s->gameObject()));
    if (!showing)
      if (SpeedX3Popup* p = s->_popup.get()) p->SetButtonsInteractable(true);
  });
  popup->Show();
}

// Reached from the reward callback. With the default steps the walk goes from 10 to 30, and a
// repeat would set 30 again rather than 90. Hiding the canvas withdraws the offer until the next
// OnStartEndgame.
void ShopSpeed::GrantBuff() {
  AnalyticsManager::PushEvenX3Speed();
  if (EndgamePlayerMovement* walk = movement_.get()) walk->SetStep(true);
  setShown(group_, false);
  if (SpeedX3Popup* popup = _popup.get()) popup->Close();
}

// ---------------------------------------------------------------- doubling

void Shopx2Fruit::Connect(const Links& links) {
  group_.reset(links.interacableCanvas);
  // Despite the link's name, this area starts the doubling offer.
  area_.reset(links.x3FruitInteraction);
}

void Shopx2Fruit::Init(FoodX2Popup* foodX2Popup) {
  setShown(group_, false);
  if (!keepPopup(*this, _popup, foodX2Popup, group_, warnedNoPopup_)) return;
  engine::Ref<Shopx2Fruit> self(this);
  if (BaseInteraction* area = area_.get())
    area->Init([self](PlayerController& cart) {
      if (auto* s = self.get()) s->DoubleFruit(cart);
    }, {});
}

void Shopx2Fruit::OnStartEndgame() {
  if (_popup.get()) setShown(group_, true);
}

void Shopx2Fruit::FinishEndgame() { setShown(group_, false); }

void Shopx2Fruit::DoubleFruit(PlayerController& cart) {
  FoodX2Popup* popup = _popup.get();
  PlayerCartController* items = cartOf(cart);
  // An empty cart has nothing to double, so no advert is offered.
  if (!popup || !items || items->TotalItemCount() == 0) return;
  engine::Ref<Shopx2Fruit> self(this);
  engine::Ref<PlayerController> runner(&cart);
  popup->Init([self, runner] {
    Shopx2Fruit* s = self.get();
    if (!s) return;
    const bool showing = AdsControllerExtension::ShowReward(
        [self, runner] {
          Shopx2Fruit* s2 = self.get();
          PlayerController* r = runner.get();
          if (s2 && r) s2->GrantDouble(*r);
        },
        engine::Ref<engine::GameObject>(&s->gameObject()));
    if (!showing)
      if (FoodX2Popup* p = s->_popup.get()) p->SetButtonsInteractable(true);
  });
  popup->Show();
}

// Like the speed buff, the offer is withdrawn for the rest of the visit once granted; the buy and
// exchange shops stay open after a claim.
void Shopx2Fruit::GrantDouble(PlayerController& cart) {
  AnalyticsManager::PushEventX2Food();
  if (PlayerCartController* items = cartOf(cart)) items->DoubleItem();
  setShown(group_, false);
  if (FoodX2Popup* popup = _popup.get()) popup->Close();
}

}  // namespace petloom
