#pragma once
// The main HUD: money, keys, the level strip and the row of buttons to the meta
// screens. The only listener of HUDEvent; it only displays what the store already
// holds (money and keys are written before the event is raised).
//
// Layouts:
//   waiting (Init, at its start step and on every RestartGame; after a restart behind
//     the loading cover): level strip shown and
//     re-initialised, money counter re-initialised; restart button and key panel
//     hidden; settings, pet and skin (and shop) buttons shown; dex iff
//     HasShowPokeButton; badges iff HasShowBadgeButton; daily iff Level > 0; arena
//     iff Level > 3; the arena hint iff the arena tutorial is not done; each notice
//     dot iff its flag; remove-adverts iff adverts are not removed; sale offer iff
//     HasIAP and the offer runs. The interface is shown at full opacity again. At
//     stored level 2 and 9 the rate popup opens until it was answered; at level 1 the
//     sale offer opens.
//   in run (StartGame): the row and the strip hidden, restart button shown, key panel
//     activated and re-initialised.
//   endgame (StartEndgame): the same but skin, shop and remove-adverts keep their
//     state, the key panel is activated as it is, and the hide-interface button shows.
// A button appears only while the screen it opens exists: every screen is a hook in
// Screens, handed over once by the scene builder, and a button whose hook is empty
// stays hidden whatever its rule says. Hidden with the main scene (a battle), the HUD
// hears nothing; shown again, the money counter counts to the stored total.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace petloom {

class FakeSceneLoader;
class KeyPanel;
class LevelPanel;
class MoneyPanel;

class MainHUDController : public engine::Component,
                          public EventListener<IngameEvent>,
                          public EventListener<HUDEvent> {
 public:
  // The screens the row opens. Each is built elsewhere and connected as it lands.
  struct Screens {
    std::function<void()> openPets;
    std::function<void()> openSkins;
    std::function<void()> openShop;  // shows and hides with the skin button
    std::function<void()> openMonsterDex;
    std::function<void()> openBadges;
    std::function<void()> openDaily;
    std::function<void()> openArena;
    std::function<void()> openSettings;
    std::function<void()> openBattle;
    std::function<void()> openNoInternet;
    // The rate popup (levels 2 and 9 until answered) and the sale offer (level 1 and its button).
    std::function<void()> openRate;
    std::function<void()> openSaleOffer;
    // Whether the sale offer's time still runs; none: it does not.
    std::function<bool()> saleOfferRunning;
    // The first-pet choice for a player who has none yet.
    std::function<void()> openFirstMonster;
    // Buys the remove-adverts product; the purchase service grants it and then calls
    // `bought` once (not at all when the purchase fails or is cancelled).
    std::function<void(std::function<void()> bought)> buyRemoveAds;
  };

  // The HUD's own objects. Buttons may be null when the layout has none.
  struct Parts {
    engine::CanvasGroup& mainHUDGroup;
    engine::CanvasGroup* gameplayGroup = nullptr;
    engine::CanvasGroup* endgameGroup = nullptr;
    MoneyPanel& moneyPanel;
    KeyPanel& keyPanel;
    LevelPanel& levelPanel;
    engine::GameObject* restartButton = nullptr;
    engine::GameObject* settingButton = nullptr;
    engine::GameObject* petSelectButton = nullptr;
    engine::GameObject* arenaButton = nullptr;
    engine::GameObject* monsterDexButton = nullptr;
    engine::GameObject* skinSelectButton = nullptr;
    engine::GameObject* shopButton = nullptr;
    engine::GameObject* removeAdsButton = nullptr;
    engine::GameObject* hideUIButton = nullptr;
    engine::GameObject* dailyButton = nullptr;
    engine::GameObject* badgesButton = nullptr;
    engine::GameObject* iapButton = nullptr;
    engine::GameObject* battleButton = nullptr;
    engine::GameObject* privacyButton = nullptr;  // waiting layout only
    engine::GameObject* tutorial5 = nullptr;  // the arena hint
    engine::GameObject* notifyPet = nullptr;
    engine::GameObject* notifyMonsterDex = nullptr;
    engine::GameObject* notifyBadge = nullptr;
    FakeSceneLoader* fakeSceneLoader = nullptr;  // the loading cover after a restart
  };

  // Called once by the scene builder, before the first frame.
  void Connect(const Parts& parts, Screens screens, std::string privacyUrl);

  void Init();
  void OnEvent(IngameEvent event) override;
  void OnEvent(HUDEvent event) override;

  void OnClick_RemoveAds();
  void OnClickShowOrHideUI();
  void CheckAdsState();
  void ShowIAPButton();
  void HideIAPButton();
  void ShowIAP();
  // Asks for an interstitial, then raises RestartGame. A second press while the
  // advert runs is ignored, so one press restarts once.
  void RestartGameButton();
  void PrivacyButton();
  void OnPetButtonClick();
  void OnCharacterButtonClick();
  void OnShopButtonClick();
  void OnBackButtonClick();
  void OnButtonClick_Arena();
  void OnButtonClick_PokeDex();
  void OnButtonClick_Badge();
  void OnButtonClick_Daily();
  void OnButtonClick_Settings();
  void OnButtonClick_Battle();

  bool IsHideUI() const { return _isHideUI; }
  bool RestartRequested() const { return restartRequested_; }
  const Screens& ScreenHooks() const { return screens_; }

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // Shows a button when its rule holds and its screen exists.
  static void SetShown(engine::GameObject* button, bool rule, bool hasScreen = true);
  void SetGroupsAlpha(float alpha);
  void HideRowForScreen();
  void ShowInRunLayout(bool endgame);

  engine::Ref<engine::CanvasGroup> mainHUDGroup_, gameplayGroup_, endgameGroup_;
  engine::Ref<MoneyPanel> moneyPanel_;
  engine::Ref<KeyPanel> keyPanel_;
  engine::Ref<LevelPanel> levelPanel_;
  engine::Ref<FakeSceneLoader> fakeSceneLoader_;
  engine::Ref<engine::GameObject> restartButton_, settingButton_, petSelectButton_, arenaButton_, monsterDexButton_,
      skinSelectButton_, shopButton_, removeAdsButton_, hideUIButton_, dailyButton_, badgesButton_, iapButton_,
      battleButton_, privacyButton_, tutorial5_, notifyPet_, notifyMonsterDex_, notifyBadge_;
  Screens screens_;
  std::string privacyUrl_;
  bool _isFirstLoad = true;
  bool _isHideUI = false;
  bool restartRequested_ = false;
};

}  // namespace petloom
