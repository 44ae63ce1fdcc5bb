/*
 * Runs the wheel station during the endgame visit, from the offer to the prize items in the cart.
 * Standing in the area opens the offer popup, its claim shows an advert, and the reward starts
 * Spin(), which hides the runner and turns the camera and touch block on. The wheel's stop reaches
 * OnSpinEnd(), which remembers the prize and shows it; ClaimPrize() then restores the scene and
 * hands the items over. Init() must come before StartEndgame(), and isSpining, inVisit_ and
 * _spinLeft decide which late callbacks still count.
 */
#include "game/meta/pokemon_lucky_spin.h"

#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/core/object_pools.h"
#include "game/endgame/base_interaction.h"
#include "game/endgame/rewarded_press.h"
#include "game/meta/lucky_wheel_popups.h"
#include "game/meta/lucky_wheel_settings.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/services/analytics_manager.h"

namespace petloom {

void PokemonLuckySpin::Connect(const Links& links) {
  // Taken off the old wheel while prizeWheel_ still points to it; a wheel connected twice would
  // otherwise report each stop twice.
  if (auto* old = prizeWheel_.get(); old && spinEndHook_) old->onSpinEnd.remove(spinEndHook_);
  prizeWheel_.reset(links.prizeWheel);
  wheelCamp_.reset(links.wheelCamp);
  blockPanel_.reset(links.blockPanel);
  prizeRecivedPopup_.reset(links.prizeRecivedPopup);
  interactionCanvas_.reset(links.interactionCanvas);
  wheelInteraction_.reset(links.wheelInteraction);
  station_.reset(links.station);
  spinEndHook_ = 0;
  if (auto* wheel = prizeWheel_.get()) {
    engine::Ref<PokemonLuckySpin> self(this);
    spinEndHook_ = wheel->onSpinEnd.add([self](const engine::PrizeWheel::Piece& piece) {
      if (auto* s = self.get()) s->OnSpinEnd(piece);
    });
  }
}

void PokemonLuckySpin::onDestroy() {
  if (auto* wheel = prizeWheel_.get(); wheel && spinEndHook_) wheel->onSpinEnd.remove(spinEndHook_);
  spinEndHook_ = 0;
}

bool PokemonLuckySpin::CanSpinAtAll() const {
  const engine::PrizeWheel* wheel = prizeWheel_.get();
  if (!wheel) return false;
  // One piece with a finite chance above zero is enough; NaN, infinite, zero and negative chances
  // do not count.
  for (const auto& p : wheel->pieces)
    if (std::isfinite(p.chance) && p.chance > 0.0f) return true;
  return false;
}

bool PokemonLuckySpin::PromptShown() const {
  const engine::GameObject* c = interactionCanvas_.get();
  return c && c->activeInHierarchy();
}

void PokemonLuckySpin::Hide(const char* why) {
  if (!warned_) engine::Log::warnf("PokemonLuckySpin \"{}\": {}; the wheel station stays hidden", gameObject().name(), why);
  warned_ = true;
  SetPrompt(false);
  if (auto* s = station_.get()) s->setActive(false);
}

void PokemonLuckySpin::SetPrompt(bool on) {
  if (auto* c = interactionCanvas_.get()) c->setActive(on);
}

void PokemonLuckySpin::ShowRunner(bool on) {
  if (PlayerController* r = playerController_.get()) r->Parts().playerModelTrans.setActive(on);
}

void PokemonLuckySpin::Init(LuckyWheelPopup* luckyWheelPopup) {
  _luckyWheelPopup.reset(luckyWheelPopup);
  // The prompt stays off until StartEndgame() opens the visit, even with spins left.
  _spinLeft = SPIN_PER_LEVEL;
  inVisit_ = false;
  // A level rebuilt in the middle of a spin: its stop no longer pays, and what the
  // spin had hidden or shown goes back.
  if (isSpining || (prizeRecivedPopup_.get() && prizeRecivedPopup_->IsShown())) {
    ShowRunner(true);
    if (auto* p = prizeRecivedPopup_.get(); p && p->IsShown()) p->Close();
  }
  isSpining = false;
  if (auto* b = blockPanel_.get()) b->setActive(false);
  if (auto* cam = wheelCamp_.get()) cam->gameObject().setActive(false);
  SetPrompt(false);
  if (!CanSpinAtAll()) return Hide("the wheel has no piece with a positive chance");
  if (!luckyWheelPopup || !prizeRecivedPopup_.get()) return Hide("no offer or prize popup given");
  BaseInteraction* area = wheelInteraction_.get();
  if (!area) return Hide("no area to stand in");
  engine::Ref<PokemonLuckySpin> self(this);
  // The callbacks hold Refs, not pointers, since the station or the runner may be gone by the time
  // the area or the popup calls back.
  area->Init(
      [self](PlayerController& runner) {
        PokemonLuckySpin* s = self.get();
        LuckyWheelPopup* popup = s ? s->_luckyWheelPopup.get() : nullptr;
        if (!popup) return;
        engine::Ref<PlayerController> who(&runner);
        popup->Init([self, who] {
          PokemonLuckySpin* s2 = self.get();
          PlayerController* r = who.get();
          if (s2 && r) s2->ClaimOffer(*r);
        });
        popup->Show();
      },
      {});
}

void PokemonLuckySpin::StartEndgame() {
  if (!CanSpinAtAll() || !_luckyWheelPopup.get()) return;
  inVisit_ = true;
  SetPrompt(_spinLeft > 0);
}

void PokemonLuckySpin::FinishEndgame() {
  // Cleared before anything closes, because the advert's reward callback tests it and must find
  // the visit over.
  inVisit_ = false;
  SetPrompt(false);
  // An offer left open would stay over the complete panel; its advert, if one plays,
  // no longer spins (the visit is over).
  if (LuckyWheelPopup* popup = _luckyWheelPopup.get(); popup && popup->IsShown()) popup->Close();
}

void PokemonLuckySpin::ClaimOffer(PlayerController& runner) {
  engine::Ref<PokemonLuckySpin> self(this);
  engine::Ref<PlayerController> who(&runner);
  ShowRewardForPress(
      *this,
      [self, who] {
        PokemonLuckySpin* s = self.get();
        PlayerController* r = who.get();
        if (!s || !r || !s->inVisit_) return;  // the visit ended while the advert played
        AnalyticsManager::PushEventWheelAds();
        s->Spin(*r);
        if (LuckyWheelPopup* popup = s->_luckyWheelPopup.get()) popup->Close();
      },
      [self] {
        // This second callback spends no spin: it leaves the offer open and only switches its
        // buttons on again.
        PokemonLuckySpin* s = self.get();
        if (LuckyWheelPopup* popup = s ? s->_luckyWheelPopup.get() : nullptr) popup->SetButtonsInteractable(true);
      });
}

bool PokemonLuckySpin::Spin(PlayerController& runner) {
  if (isSpining || _spinLeft <= 0) return false;
  engine::PrizeWheel* wheel = prizeWheel_.get();
  if (!wheel || !CanSpinAtAll()) {
    Hide("the wheel has no piece with a positive chance");
    return false;
  }
  playerController_.reset(&runner);
  // Set before the wheel starts, as OnSpinEnd() drops a stop that arrives while this is false.
  isSpining = true;
  _spinLeft = _spinLeft > 0 ? _spinLeft - 1 : 0;
  ShowRunner(false);
  SetPrompt(false);
  if (auto* b = blockPanel_.get()) b->setActive(true);
  if (auto* cam = wheelCamp_.get()) cam->gameObject().setActive(true);
  if (!wheel->spin()) {
    // The wheel was already turning (it never is while we are not spinning it).
    engine::Log::warnf("PokemonLuckySpin \"{}\": the wheel did not start", gameObject().name());
    // Undoes the start: the flag must fall first because ClaimPrize() returns at once while it is
    // set, and the spin goes back, so 1 that became 0 is 1 again and the prompt can return.
    isSpining = false;
    ++_spinLeft;
    ClaimPrize();
    return false;
  }
  return true;
}

void PokemonLuckySpin::OnSpinEnd(const engine::PrizeWheel::Piece& piece) {
  if (!isSpining) return;  // a spin from before the land was rebuilt
  // Cleared at the stop, not at the claim, so that the popup's callback gets past the first test
  // in ClaimPrize().
  isSpining = false;
  prizeKind_ = piece.kind;
  prizeAmount_ = piece.amount;
  LuckyWheelPrizePopup* popup = prizeRecivedPopup_.get();
  if (!popup) {
    ClaimPrize();
    return;
  }
  engine::Ref<PokemonLuckySpin> self(this);
  // A kind outside 0 to 2 becomes 0, for example 5 shows as kind 0; GiveItems() maps it the same
  // way, so the prize shown matches the items given.
  const int kind = piece.kind >= 0 && piece.kind <= 2 ? piece.kind : 0;
  popup->Init(static_cast<PrizeType>(kind), piece.amount, [self] {
    if (auto* s = self.get()) s->ClaimPrize();
  });
  popup->Show();
}

void PokemonLuckySpin::ClaimPrize() {
  if (isSpining) return;
  ShowRunner(true);
  if (_spinLeft > 0 && inVisit_) SetPrompt(true);
  if (auto* b = blockPanel_.get()) b->setActive(false);
  if (auto* p = prizeRecivedPopup_.get(); p && p->IsShown()) p->Close();
  const int amount = prizeAmount_;
  // Zeroed before the items go out, so a second claim of the same prize finds 0 and gives nothing.
  prizeAmount_ = 0;
  GiveItems(prizeKind_, amount);
  if (auto* cam = wheelCamp_.get()) cam->gameObject().setActive(false);
}

void PokemonLuckySpin::GiveItems(int kind, int amount) {
  PlayerController* runner = playerController_.get();
  if (!runner || amount <= 0) return;
  PlayerCartController& cart = runner->Parts().playerCartController;
  auto* pool = SingletonDynamicObjectPool::Instance();
  const CartItemType type = CartKindOf(static_cast<PrizeType>(kind >= 0 && kind <= 2 ? kind : 0));
  int given = 0;
  for (; pool && given < amount; ++given) {
    auto* item = dynamic_cast<CartItem*>(pool->GetItemFromPool(CartItem::PoolKeyOf(type)));
    // Ends the loop on a null from the pool or an object that is not a CartItem; items already
    // added stay in the cart.
    if (!item) break;
    item->GetItemFromPool(nullptr);
    cart.AddItemToCartInstant(*item);
  }
  // Also reached with no pool at all, when given is still 0; with 5 won and 3 free items the log
  // says 3 of 5.
  if (given < amount)
    engine::Log::warnf("PokemonLuckySpin \"{}\": the pool has no free {}; {} of {} given", gameObject().name(),
                       EnumToString(type), given, amount);
}

}  // namespace petloom
