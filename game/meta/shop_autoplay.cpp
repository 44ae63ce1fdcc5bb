/*
 * Runs one shop visit as a small state machine. The bot asks Busy through holdBeforeStart, and the
 * first question of a visit decides whether to shop and sets Open. From there update takes a step
 * per kLookTime through Buy, Watch and Leave back to Idle, which releases the start. StartGame
 * clears the decision for the next visit.
 */
#include "game/meta/shop_autoplay.h"

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/core/event_register.h"
#include "game/data/game_configs_so.h"
#include "game/data/wallet.h"
#include "game/meta/shop_draw.h"
#include "game/meta/shop_screen.h"
#include "game/runner/autoplay_bot.h"

namespace petloom {

void ShopAutoplay::Connect(ShopScreen& shop, AutoplayBot& bot) {
  shop_.reset(&shop);
  engine::Ref<ShopAutoplay> self(this);
  // This replaces any earlier hold, so a hold that chains, like SaleOffAutoplay's, has to be
  // connected after it.
  bot.holdBeforeStart = [self] {
    ShopAutoplay* s = self.get();
    return s && s->isActiveAndEnabled() && s->Busy();
  };
}

void ShopAutoplay::onEnable() { EventRegister::EventStartListening<IngameEvent>(this); }
void ShopAutoplay::onDisable() { EventRegister::EventStopListening<IngameEvent>(this); }

void ShopAutoplay::OnEvent(IngameEvent e) {
  // A run started: the next visit to the main screen decides again.
  if (e.gameEventType == IngameEventType::StartGame) decided_ = false;
}

bool ShopAutoplay::WantsTab(bool skin) const {
  const ShopScreen* shop = shop_.get();
  const ShopTab tab = skin ? ShopTab::Skins : ShopTab::Eggs;
  return shop && Wallet::CanAfford(ShopPrice(tab)) && !shop->CandidatesOf(tab).empty();
}

bool ShopAutoplay::Busy() {
  if (!decided_) {
    decided_ = true;
    if (WantsTab(true) || WantsTab(false)) {
      skinTab_ = WantsTab(true);
      step_ = Step::Open;
      // With no wait left, the next update opens the shop at once.
      wait_ = 0.0f;
    }
  }
  return step_ != Step::Idle;
}

void ShopAutoplay::update() {
  if (step_ == Step::Idle) return;
  ShopScreen* shop = shop_.get();
  if (!shop) {
    step_ = Step::Idle;
    return;
  }
  wait_ -= engine::Time::unscaledDeltaTime();
  if (wait_ > 0.0f) return;
  wait_ = kLookTime;
  switch (step_) {
    case Step::Open:
      shop->Show();
      if (!skinTab_) shop->OnSelect_Eggs();
      step_ = Step::Buy;
      break;
    case Step::Buy: {
      engine::Button* buy = shop->BuyButton();
      if (shop->BuyButtonsShown() && buy && buy->interactable) {
        const int before = Wallet::Coin();
        buy->click();
        // Only a drop in coins counts as a purchase, since a click may buy nothing.
        if (Wallet::Coin() < before) ++purchases_;
      }
      // Taken even when nothing was bought, so a failed buy cannot trap the bot here: Watch moves
      // on when no draw is running.
      step_ = Step::Watch;
      break;
    }
    case Step::Watch:
      if (!shop->Drawing()) step_ = Step::Leave;
      break;
    case Step::Leave:
      shop->OnClick_HomeScreen();
      step_ = Step::Idle;
      break;
    case Step::Idle:
      break;
  }
}

}  // namespace petloom
