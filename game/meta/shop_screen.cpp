/*
 * Runs the shop while it is open: choosing a tab fills the grid slot by slot, and a purchase is
 * settled in one call and then played back over later frames. IsSkinTab is the state the rest
 * hangs on, since the price, the candidates and the mapping between ids and slots all follow from
 * it. Both the grid load and the draw are countdowns stepped by update(), and drawing_ and
 * adPending_ keep presses and tab changes from cutting across them. Connect has to supply the
 * widgets and slots before a tab can show anything.
 */
#include "game/meta/shop_screen.h"

#include <string>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/data/game_configs_so.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/data/wallet.h"
#include "game/meta/shop_selection.h"
#include "game/services/ads_controller.h"
#include "game/services/ads_controller_extension.h"

namespace petloom {

void ShopScreen::Connect(Parts parts) {
  skinSelected_.reset(parts.skinSelected);
  eggsSelected_.reset(parts.eggsSelected);
  btns_.reset(parts.btns);
  buyBtn_.reset(parts.buyBtn);
  adsBuyBtn_.reset(parts.adsBuyBtn);
  coinText_.reset(parts.coinText);
  priceText_.reset(parts.priceText);
  selections_ = std::move(parts.selections);
  grid_ = parts.grid;
  rng_ = parts.rng;
  showReward_ = std::move(parts.showReward);
  advertShowing_ = std::move(parts.advertShowing);
  // A grid that does not fit its catalogue still works; the draw keeps to the slots.
  for (ShopTab tab : {ShopTab::Skins, ShopTab::Eggs}) {
    // A tab that wants more slots than were built is cut to the built number: 12 wanted with 10
    // built leaves 10. A tab that wants fewer keeps its number, and its spare slots stay hidden.
    const int want = grid_.SlotsOf(tab);
    if (want > static_cast<int>(selections_.size())) {
      engine::Log::warnf("shop: the grid has {} slots, {} wanted on a tab; the draw keeps to the {} there are",
                         selections_.size(), want, selections_.size());
      (tab == ShopTab::Skins ? grid_.skinSlots : grid_.eggSlots) = static_cast<int>(selections_.size());
    }
  }
}

void ShopScreen::Show() { gameObject().setActive(true); }

void ShopScreen::Hide() { OnClick_HomeScreen(); }

void ShopScreen::OnClick_HomeScreen() { gameObject().setActive(false); }

void ShopScreen::onEnable() {
  // Cleared before the tab is selected, because SelectTab returns at once while drawing_ is set
  // and the grid would not be filled.
  drawing_ = false;
  adPending_ = false;
  SetSlotsSelectable(true);
  OnSelect_Skin();
  engine::Ref<ShopScreen> self(this);
  // A zero hook means not listening, so a second activation cannot add the listener twice.
  // onDisable sets it back to zero.
  if (!refreshHook_)
    refreshHook_ = RefreshAction.add([self] {
      if (auto* s = self.get()) s->OnRefresh();
    });
  UpdateMoney();
}

void ShopScreen::onDisable() {
  if (refreshHook_) RefreshAction.remove(refreshHook_);
  refreshHook_ = 0;
  // What was bought is already written; only its animation stops here.
  for (ShopSelection* s : selections_) s->StopAnimations();
  drawing_ = false;
  // Equal counters make Loading() false, so a grid load cut short here does not resume by itself;
  // the next activation starts a new one.
  loadNext_ = loadCount_ = 0;
}

void ShopScreen::OnSelect_Skin() { SelectTab(true); }
void ShopScreen::OnSelect_Eggs() { SelectTab(false); }

void ShopScreen::SelectTab(bool skin) {
  // The plan holds bare ids, and SlotOf maps them through the current tab. A switch during a draw
  // would light the wrong slots.
  if (drawing_) return;
  IsSkinTab = skin;
  // Set before UpdateMoney and LoadGrid, which read it for the buy button's state and the price
  // label.
  price = ShopPrice(Tab());
  if (engine::GameObject* o = skinSelected_.get()) o->setActive(skin);
  if (engine::GameObject* o = eggsSelected_.get()) o->setActive(!skin);
  ShowButtons(!GetLockedIDs().empty());
  UpdateMoney();
  LoadGrid();
}

std::vector<int> ShopScreen::CandidatesOf(ShopTab tab) const {
  return ShopCandidates(GameConfigsSO::Instance(), tab, SlotsOf(tab));
}

// Takes the smaller of the tab's wanted slots and the slots built, so indexes below the result are
// valid in selections_. It is 0 when no slots were connected.
int ShopScreen::SlotsOf(ShopTab tab) const {
  const int n = grid_.SlotsOf(tab);
  const int have = static_cast<int>(selections_.size());
  return n < have ? n : have;
}

// Turns a catalogue id into its slot on the current tab: with the eggs tab open, pet 6 is slot 6 -
// 4 = 2. Gives null for an id the grid does not show, which callers must check.
ShopSelection* ShopScreen::SlotOf(int id) const {
  const int slot = id - ShopFirstId(Tab());
  if (slot < 0 || slot >= SlotsShown()) return nullptr;
  return selections_[static_cast<std::size_t>(slot)];
}

void ShopScreen::LoadGrid() {
  if (engine::Text* t = priceText_.get()) t->setText(std::to_string(price) + " <sprite=0>");
  for (ShopSelection* s : selections_) {
    s->StopAnimations();
    s->gameObject().setActive(false);
  }
  loadNext_ = 0;
  loadCount_ = SlotsShown();
  loadWait_ = 0.0f;
  StepLoad(0.0f);
}

// Adds the gap to loadWait_ instead of resetting it, so time left over from a long frame counts
// towards the next slots. After the first slot the wait is 0.025 s; a frame of 0.06 s brings it to
// -0.035, shows two more slots and leaves 0.015.
void ShopScreen::StepLoad(float dt) {
  loadWait_ -= dt;
  while (loadNext_ < loadCount_ && loadWait_ <= 0.0f) {
    ShopSelection* s = selections_[static_cast<std::size_t>(loadNext_)];
    s->gameObject().setActive(true);
    s->OnInit(loadNext_ + ShopFirstId(Tab()), IsSkinTab);
    engine::GameObject& o = s->gameObject();
    o.transform().setLocalScale(engine::vec3(0.0f));
    engine::tw::scale(o, 1.0f, kSlotShowTime).ease(engine::Ease::OutQuad).unscaled();
    ++loadNext_;
    loadWait_ += kSlotGap;
  }
}

void ShopScreen::OnRefresh() {
  for (int i = 0; i < SlotsShown(); ++i) {
    ShopSelection* s = selections_[static_cast<std::size_t>(i)];
    // Slots the load has not reached are still inactive and are skipped; StepLoad sets them up
    // when their turn comes.
    if (s->gameObject().activeSelf()) s->OnRefresh();
  }
  UpdateMoney();
}

void ShopScreen::UpdateMoney() {
  if (engine::Button* b = buyBtn_.get()) {
    b->interactable = Wallet::CanAfford(price);
    // A price out of reach shows greyed.
    if (auto* look = b->gameObject().getComponent<engine::Image>()) look->color.a = b->interactable ? 1.0f : 0.45f;
  }
  if (engine::Text* t = coinText_.get()) t->setText(std::to_string(Wallet::Coin()));
}

void ShopScreen::ShowButtons(bool on) {
  if (engine::GameObject* o = btns_.get()) o->setActive(on);
}

bool ShopScreen::BuyButtonsShown() const {
  const engine::GameObject* o = btns_.get();
  return o && o->activeSelf();
}

void ShopScreen::SetSlotsSelectable(bool on) {
  for (ShopSelection* s : selections_) s->SetSelectable(on);
}

void ShopScreen::OnClick_Buy() {
  if (drawing_ || adPending_) return;
  if (!Wallet::CanAfford(price)) return;
  StartDraw(price);
}

void ShopScreen::OnClick_AdsBuy() {
  if (drawing_ || adPending_ || GetLockedIDs().empty()) return;
  // Set before the advert is requested, so a reward that arrives inside the call can clear it. The
  // check after the call then leaves the button alone.
  adPending_ = true;
  adGoneFrames_ = 0;
  if (engine::Button* b = adsBuyBtn_.get()) b->interactable = false;
  engine::Ref<ShopScreen> self(this);
  auto reward = [self] {
    ShopScreen* s = self.get();
    if (!s) return;
    s->adPending_ = false;
    if (engine::Button* b = s->adsBuyBtn_.get()) b->interactable = true;
    s->StartDraw(0);
  };
  const bool shown = showReward_ ? showReward_(reward, engine::Ref<engine::GameObject>(&gameObject()))
                                 : AdsControllerExtension::ShowReward(reward, engine::Ref<engine::GameObject>(&gameObject()));
  // No advert ready: nothing will answer, so the button comes back now.
  if (!shown && adPending_) {
    adPending_ = false;
    if (engine::Button* b = adsBuyBtn_.get()) b->interactable = true;
  }
}

// The candidates are worked out again here, since an advert's reward may come long after the
// press. plan_ is replaced after the payment succeeds, so LastDraw() keeps the previous result
// when nothing was bought. Returns true for a settled purchase even if the screen is hidden and no
// animation plays.
bool ShopScreen::StartDraw(int cost) {
  // Only a late advert reward can come while a draw plays: that one ends at once.
  if (drawing_) FinishDraw();
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  std::vector<int> candidates = GetLockedIDs();
  if (candidates.empty()) {
    ShowButtons(false);
    return false;
  }
  engine::Rng& rng = rng_ ? *rng_ : engine::Rng::gameplay();
  ShopDrawPlan plan = PlanShopDraw(std::move(candidates), rng);
  const ShopPayResult paid = PayShopWin(cfg, Tab(), plan.winner, cost);
  if (paid != ShopPayResult::Paid) return false;
  plan_ = std::move(plan);
  // A follower pet out of an egg can be chosen at once: the follower nest adds its model.
  if (Tab() == ShopTab::Eggs)
    if (const PetSO* pet = cfg.Pet(plan_.winner); pet && pet->isPetFollow)
      PetFollowNestController::onChangePetFollowUnlock.invoke();
  if (cost > 0) AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneyInstantly, engine::vec3(0.0f), -1));
  UpdateMoney();
  // Settled: from here on only the animation is left, and only while the screen shows.
  if (!isActiveAndEnabled()) return true;
  drawing_ = true;
  SetSlotsSelectable(false);
  ShowButtons(false);
  drawStep_ = 0;
  drawWait_ = 0.0f;
  StepDraw(0.0f);
  return true;
}

// Three candidates give two highlights, lit at 0 and 0.15 s, and the draw finishes at 0.30 s. A
// single candidate has no highlights, so the draw finishes inside StartDraw's own StepDraw(0).
// FinishDraw clears drawing_, which ends the loop.
void ShopScreen::StepDraw(float dt) {
  drawWait_ -= dt;
  while (drawing_ && drawWait_ <= 0.0f) {
    if (drawStep_ < plan_.highlights.size()) {
      if (ShopSelection* s = SlotOf(plan_.highlights[drawStep_])) s->OnHighLight();
      ++drawStep_;
      drawWait_ += kHighlightGap;
      continue;
    }
    FinishDraw();
  }
}

void ShopScreen::FinishDraw() {
  drawing_ = false;
  SetSlotsSelectable(true);
  // A winner without a slot on this tab has no unlock to animate, so the listeners are refreshed
  // instead.
  if (ShopSelection* s = SlotOf(plan_.winner)) s->OnUnlock();
  else RefreshAction.invoke();
  ShowButtons(!GetLockedIDs().empty());
  UpdateMoney();
}

// Counts frames in a row without an advert on screen and starts again from 0 whenever one is up.
// This also gives a requested advert a few frames to appear before it is taken as closed. A reward
// that comes after that still starts its free draw.
void ShopScreen::StepAdvert() {
  if (!adPending_) return;
  const bool up = advertShowing_ ? advertShowing_()
                                 : AdsController::instance() && AdsController::instance()->FullScreenShowing();
  adGoneFrames_ = up ? 0 : adGoneFrames_ + 1;
  if (adGoneFrames_ < kAdvertGoneFrames) return;
  // Closed without a reward: the button is offered again.
  adPending_ = false;
  if (engine::Button* b = adsBuyBtn_.get()) b->interactable = true;
}

void ShopScreen::update() {
  const float dt = engine::Time::unscaledDeltaTime();
  if (Loading()) StepLoad(dt);
  if (drawing_) StepDraw(dt);
  StepAdvert();
}

}  // namespace petloom
