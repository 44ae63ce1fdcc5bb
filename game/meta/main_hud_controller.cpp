/*
 * Decides which buttons, panels and notify marks of the main screen show while waiting, during a
 * run and on the land. Connect supplies the parts and screen callbacks, start runs Init for the
 * waiting layout, and game events then switch layouts: StartGame and StartEndgame clear most of
 * the row, RestartGame runs Init again. HUD events are passed on to the money and key panels. Most
 * buttons need both their own rule and a callback for their screen, so a screen that is not
 * supplied leaves no dead button.
 */
#include "game/meta/main_hud_controller.h"

#include "engine/device/url_opener.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"
#include "game/core/fake_scene_loader.h"
#include "game/core/shown.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/meta/key_panel.h"
#include "game/meta/level_panel.h"
#include "game/meta/money_panel.h"
#include "game/services/ads_controller_extension.h"
#include "game/services/analytics_manager.h"

namespace petloom {

namespace {

using Obj = engine::Ref<engine::GameObject>;

// The starter pets are the first three of the catalogue.
bool AnyStarterUnlocked() {
  // An id with no catalogue entry counts as locked, so a catalogue shorter than three pets is
  // handled.
  const GameConfigsSO& config = GameConfigsSO::Instance();
  for (int id = 0; id < 3; ++id)
    if (const PetSO* pet = config.Pet(id); pet && pet->IsPetUnlock()) return true;
  return false;
}

}  // namespace

// Has to run before start: Init looks at the callbacks in screens_ to choose the buttons, and
// those still empty at that point keep theirs hidden.
void MainHUDController::Connect(const Parts& p, Screens screens, std::string privacyUrl) {
  mainHUDGroup_.reset(&p.mainHUDGroup);
  gameplayGroup_.reset(p.gameplayGroup);
  endgameGroup_.reset(p.endgameGroup);
  moneyPanel_.reset(&p.moneyPanel);
  keyPanel_.reset(&p.keyPanel);
  levelPanel_.reset(&p.levelPanel);
  fakeSceneLoader_.reset(p.fakeSceneLoader);
  restartButton_.reset(p.restartButton);
  settingButton_.reset(p.settingButton);
  petSelectButton_.reset(p.petSelectButton);
  arenaButton_.reset(p.arenaButton);
  monsterDexButton_.reset(p.monsterDexButton);
  skinSelectButton_.reset(p.skinSelectButton);
  shopButton_.reset(p.shopButton);
  removeAdsButton_.reset(p.removeAdsButton);
  hideUIButton_.reset(p.hideUIButton);
  dailyButton_.reset(p.dailyButton);
  badgesButton_.reset(p.badgesButton);
  iapButton_.reset(p.iapButton);
  battleButton_.reset(p.battleButton);
  privacyButton_.reset(p.privacyButton);
  tutorial5_.reset(p.tutorial5);
  notifyPet_.reset(p.notifyPet);
  notifyMonsterDex_.reset(p.notifyMonsterDex);
  notifyBadge_.reset(p.notifyBadge);
  screens_ = std::move(screens);
  privacyUrl_ = std::move(privacyUrl);
}

// Adds a second condition to the plain setShown calls: the button stays hidden while its screen
// has no callback, even when its rule holds. A null button is skipped.
void MainHUDController::SetShown(engine::GameObject* button, bool rule, bool hasScreen) {
  if (button) button->setActive(rule && hasScreen);
}

void MainHUDController::onEnable() {
  EventRegister::EventStartListening<IngameEvent>(this);
  EventRegister::EventStartListening<HUDEvent>(this);
  // Hidden (a battle over the main scene), the HUD hears nothing: coming back, the
  // counter catches up with whatever was stored meanwhile.
  if (_isFirstLoad) return;
  // Skipped until start has run Init, which sets up the money panel first.
  if (MoneyPanel* money = moneyPanel_.get()) money->UpdateMoneySlowly();
}

void MainHUDController::onDisable() {
  EventRegister::EventStopListening<IngameEvent>(this);
  EventRegister::EventStopListening<HUDEvent>(this);
}

void MainHUDController::start() {
  // Init turns the row on, so it has to come before the hiding further down, which it would
  // otherwise undo.
  Init();
  if (!AnyStarterUnlocked() && PreferencesManager::FirstMonsterId() == -1) PreferencesManager::SetFirstMonsterId(0);
  // Without a first-pet screen there is nothing to wait for: the player keeps the row.
  if (PreferencesManager::FirstMonsterId() != -1 || !screens_.openFirstMonster) return;
  screens_.openFirstMonster();
  if (LevelPanel* level = levelPanel_.get()) level->gameObject().setActive(false);
  for (const Obj* b : {&restartButton_, &settingButton_, &petSelectButton_, &monsterDexButton_, &arenaButton_,
                       &skinSelectButton_, &shopButton_, &removeAdsButton_, &dailyButton_, &badgesButton_,
                       &iapButton_, &battleButton_})
    setShown(*b, false);
}

void MainHUDController::Init() {
  // The first call only marks the start; every restart rebuilds behind the loading cover.
  if (_isFirstLoad) {
    // onEnable reads this flag too: once it is cleared, each later enable refreshes the money
    // counter.
    _isFirstLoad = false;
  } else if (FakeSceneLoader* loader = fakeSceneLoader_.get()) {
    loader->gameObject().setActive(true);
    loader->FakeLoad();
  }
  // Lets RestartGameButton work again; it ignores presses from the first one until a restart
  // arrives here.
  restartRequested_ = false;
  const int level = PreferencesManager::Level();
  // Asks at levels 2 and 9 only, and again on each restart there until HasRateGame is true.
  if ((level == 2 || level == 9) && !PreferencesManager::HasRateGame() && screens_.openRate) screens_.openRate();
  // Called on each Init at level 1. It stands before ShowIAPButton, so an offer that starts in
  // this call can already count as running when that button is decided.
  if (level == 1 && screens_.openSaleOffer) screens_.openSaleOffer();

  // The run layout and the opened screens switch this panel off, so it is activated again before
  // its Init.
  if (LevelPanel* lp = levelPanel_.get()) {
    lp->gameObject().setActive(true);
    lp->Init();
  }
  if (MoneyPanel* mp = moneyPanel_.get()) mp->Init();

  // A level restarted with the interface hidden starts with it shown again: the
  // button that brings it back is not part of the waiting layout.
  _isHideUI = false;
  SetGroupsAlpha(1.0f);

  setShown(restartButton_, false);
  SetShown(settingButton_.get(), true, bool(screens_.openSettings));
  SetShown(petSelectButton_.get(), true, bool(screens_.openPets));
  SetShown(skinSelectButton_.get(), true, bool(screens_.openSkins));
  SetShown(shopButton_.get(), true, bool(screens_.openShop));
  SetShown(battleButton_.get(), true, bool(screens_.openBattle));
  // This button opens a URL and not a screen callback, so it has no second condition.
  setShown(privacyButton_, true);
  if (KeyPanel* kp = keyPanel_.get()) kp->gameObject().setActive(false);
  setShown(hideUIButton_, false);

  SetShown(tutorial5_.get(), !PreferencesManager::IsCompleteTut5(), bool(screens_.openArena));
  SetShown(monsterDexButton_.get(), PreferencesManager::HasShowPokeButton(), bool(screens_.openMonsterDex));
  SetShown(badgesButton_.get(), PreferencesManager::HasShowBadgeButton(), bool(screens_.openBadges));
  // Daily shows from level 1 and the arena from level 4. OnBackButtonClick repeats both limits, so
  // a change here has to be made there as well.
  SetShown(dailyButton_.get(), level > 0, bool(screens_.openDaily));
  SetShown(arenaButton_.get(), level > 3, bool(screens_.openArena));
  // These marks follow stored flags, which stay set across restarts until the matching click
  // handler clears them.
  setShown(notifyBadge_, PreferencesManager::NotifyBadge());
  setShown(notifyMonsterDex_, PreferencesManager::NotifyDex());
  setShown(notifyPet_, PreferencesManager::NotifyPet());

  ShowIAPButton();
  CheckAdsState();
}

// Called with false when the run starts and with true when the land starts. The land call builds
// on the run's layout: it does not touch the skin, shop, remove-ads and sale buttons, which keep
// the state they had.
void MainHUDController::ShowInRunLayout(bool endgame) {
  if (LevelPanel* lp = levelPanel_.get()) lp->gameObject().setActive(false);
  // The run can be restarted; the land cannot (it ends through its finish).
  setShown(restartButton_, !endgame);
  for (const Obj* b : {&settingButton_, &petSelectButton_, &monsterDexButton_, &arenaButton_, &dailyButton_,
                       &badgesButton_, &battleButton_, &privacyButton_, &tutorial5_})
    setShown(*b, false);
  if (!endgame) {
    setShown(skinSelectButton_, false);
    setShown(shopButton_, false);
    setShown(removeAdsButton_, false);
    HideIAPButton();
  }
  setShown(hideUIButton_, endgame);
  if (KeyPanel* kp = keyPanel_.get()) {
    kp->gameObject().setActive(true);
    // The key panel is set up only as the run starts; on the land it is shown again without a
    // second Init.
    if (!endgame) kp->Init();
  }
}

void MainHUDController::OnEvent(IngameEvent event) {
  switch (event.gameEventType) {
    case IngameEventType::NoInternetConnect:
      if (screens_.openNoInternet) screens_.openNoInternet();
      break;
    case IngameEventType::StartGame:
      ShowInRunLayout(false);
      break;
    case IngameEventType::StartEndgame:
      ShowInRunLayout(true);
      break;
    case IngameEventType::RestartGame:
      Init();
      break;
    case IngameEventType::LoseGame:      // the lose popup has its own opener
    case IngameEventType::FinishEndgame:
      break;
  }
}

void MainHUDController::OnEvent(HUDEvent event) {
  MoneyPanel* money = moneyPanel_.get();
  switch (event.hudEventType) {
    case HUDEventType::UpdateMoneyInstantly:
      if (money) money->UpdateMoneyInstantly();
      break;
    case HUDEventType::UpdateMoneySlowly:
      if (money) money->UpdateMoneySlowly();
      break;
    case HUDEventType::ClaimUpdateMoneyUI:
      // A claim from the interface needs only a 2D point, so z is dropped; a claim from the field
      // passes the full position.
      if (money) money->ClaimMoneyFromUI(event.moneyCount, engine::vec2(event.UI3DPos.x, event.UI3DPos.y));
      break;
    case HUDEventType::ClaimUpdateMoney3D:
      if (money) money->ClaimMoneyFromField(event.moneyCount, event.UI3DPos);
      break;
    case HUDEventType::UpdateKey:
      if (KeyPanel* keys = keyPanel_.get()) keys->UpdateKeyAndShow();
      break;
  }
}

// Only the alpha changes. The objects stay active, so the layout comes back just as it was when
// the alpha returns to 1.
void MainHUDController::SetGroupsAlpha(float alpha) {
  for (const auto* g : {&mainHUDGroup_, &gameplayGroup_, &endgameGroup_})
    if (engine::CanvasGroup* group = g->get()) group->alpha = alpha;
}

void MainHUDController::OnClickShowOrHideUI() {
  // The old value picks the new alpha: the first press after Init gives 0, the next gives 1.
  const bool wasHidden = _isHideUI;
  _isHideUI = !_isHideUI;
  SetGroupsAlpha(wasHidden ? 1.0f : 0.0f);
}

void MainHUDController::CheckAdsState() {
  SetShown(removeAdsButton_.get(), !PreferencesManager::IsAdsRemoved(), bool(screens_.buyRemoveAds));
}

void MainHUDController::OnClick_RemoveAds() {
  if (!screens_.buyRemoveAds || PreferencesManager::IsAdsRemoved()) return;
  // The purchase can end after this component is gone. The callback asks self first and touches
  // this only when self still resolves.
  engine::Ref<engine::Component> self(this);
  // The purchase service stores the grant ("iap_noads", the flag, the banner hidden)
  // before it calls back; the button only follows.
  screens_.buyRemoveAds([self, this] {
    if (self.get()) CheckAdsState();
  });
}

void MainHUDController::ShowIAPButton() {
  // Without a saleOfferRunning callback the offer counts as not running, and the button stays
  // hidden.
  const bool running = screens_.saleOfferRunning && screens_.saleOfferRunning();
  SetShown(iapButton_.get(), PreferencesManager::HasIAP() && running, bool(screens_.openSaleOffer));
}

void MainHUDController::HideIAPButton() { setShown(iapButton_, false); }

void MainHUDController::ShowIAP() {
  if (screens_.openSaleOffer) screens_.openSaleOffer();
}

void MainHUDController::RestartGameButton() {
  if (restartRequested_) return;
  // Set before the advert is requested, so a second press while it is up cannot request another
  // advert or a second restart.
  restartRequested_ = true;
  engine::Ref<engine::Component> self(this);
  // The restart is sent from the advert's callback, not at the press. The event comes back through
  // OnEvent, which runs Init; if the HUD has gone by then, nothing is sent.
  AdsControllerExtension::ShowInter([self] {
    if (!self.get()) return;
    AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  });
}

void MainHUDController::PrivacyButton() { engine::openUrl(privacyUrl_); }

// Clears the row for a screen that covers it. OnBackButtonClick brings the row back, except
// tutorial5_, which stays hidden until the next Init.
void MainHUDController::HideRowForScreen() {
  if (LevelPanel* lp = levelPanel_.get()) lp->gameObject().setActive(false);
  for (const Obj* b : {&petSelectButton_, &arenaButton_, &monsterDexButton_, &skinSelectButton_, &shopButton_,
                       &dailyButton_, &badgesButton_, &battleButton_, &tutorial5_})
    setShown(*b, false);
}

void MainHUDController::OnPetButtonClick() {
  // Leaving early keeps the notify flag and the row as they were when there is no pet screen to
  // open.
  if (!screens_.openPets) return;
  PreferencesManager::SetNotifyPet(false);
  setShown(notifyPet_, false);
  setShown(tutorial5_, false);
  HideRowForScreen();
  screens_.openPets();
}

void MainHUDController::OnCharacterButtonClick() {
  if (!screens_.openSkins) return;
  HideRowForScreen();
  screens_.openSkins();
}

void MainHUDController::OnShopButtonClick() {
  if (!screens_.openShop) return;
  HideRowForScreen();
  screens_.openShop();
}

// Works the row out again from stored progress and does not remember what was hidden, so a button
// unlocked while the screen was open appears on return.
void MainHUDController::OnBackButtonClick() {
  if (LevelPanel* lp = levelPanel_.get()) lp->gameObject().setActive(true);
  SetShown(petSelectButton_.get(), true, bool(screens_.openPets));
  SetShown(skinSelectButton_.get(), true, bool(screens_.openSkins));
  SetShown(shopButton_.get(), true, bool(screens_.openShop));
  SetShown(battleButton_.get(), true, bool(screens_.openBattle));
  if (KeyPanel* kp = keyPanel_.get()) kp->gameObject().setActive(false);
  const int level = PreferencesManager::Level();
  SetShown(monsterDexButton_.get(), PreferencesManager::HasShowPokeButton(), bool(screens_.openMonsterDex));
  SetShown(badgesButton_.get(), PreferencesManager::HasShowBadgeButton(), bool(screens_.openBadges));
  SetShown(dailyButton_.get(), level > 0, bool(screens_.openDaily));
  SetShown(arenaButton_.get(), level > 3, bool(screens_.openArena));
}

void MainHUDController::OnButtonClick_Arena() {
  // Only the hint hides: the arena's own tutorial stores its completion when it has run.
  setShown(tutorial5_, false);
  if (screens_.openArena) screens_.openArena();
}

void MainHUDController::OnButtonClick_PokeDex() {
  // The stored flag is cleared along with the visible mark; otherwise the next Init would show the
  // mark again. The row stays up, as HideRowForScreen is not called here.
  PreferencesManager::SetNotifyDex(false);
  setShown(notifyMonsterDex_, false);
  if (screens_.openMonsterDex) screens_.openMonsterDex();
}

void MainHUDController::OnButtonClick_Badge() {
  // Clears the stored flag and the mark together, as the dex button does, and leaves the row in
  // place.
  PreferencesManager::SetNotifyBadge(false);
  setShown(notifyBadge_, false);
  if (screens_.openBadges) screens_.openBadges();
}

void MainHUDController::OnButtonClick_Daily() {
  if (screens_.openDaily) screens_.openDaily();
}

void MainHUDController::OnButtonClick_Settings() {
  if (screens_.openSettings) screens_.openSettings();
}

void MainHUDController::OnButtonClick_Battle() {
  // The same callback test decides in Init whether this button shows; repeating it here makes a
  // call without a battle screen do nothing.
  if (screens_.openBattle) screens_.openBattle();
}

}  // namespace petloom
