#include "game/scenes/gameplay_scene.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "game/audio/audio_routers.h"
#include "game/audio/audio_scene_setup.h"
#include "game/arena/arena_autoplay.h"
#include "game/arena/arena_scene_entry.h"
#include "game/battle/battle_start_setup.h"
#include "game/battle/pokemon_matching_screen.h"
#include "game/core/gameplay_controller.h"
#include "game/core/singleton_scene_manager.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/endgame/land_scene_setup.h"
#include "game/endgame/pet_follow_nest_controller.h"
#include "game/runner/level_scene_setup.h"
#include "game/runner/monster_scene_setup.h"
#include "game/runner/road_objects_setup.h"
#include "game/meta/daily_rewards_service.h"
#include "game/meta/daily_screen_build.h"
#include "game/meta/daily_autoplay.h"
#include "game/meta/desktop_keys.h"
#include "game/meta/key_focus_build.h"
#include "game/meta/first_monster_popup_build.h"
#include "game/meta/badge_screen_build.h"
#include "game/meta/badges_controller.h"
#include "game/meta/game_icons.h"
#include "game/meta/ingame_hud.h"
#include "game/meta/main_hud_setup.h"
#include "game/core/player_language.h"
#include "game/meta/cheat_popup.h"
#include "game/meta/level_panel.h"
#include "game/meta/no_internet_popup.h"
#include "game/meta/rate_popup.h"
#include "game/meta/iap_button.h"
#include "game/meta/pet_select_autoplay.h"
#include "game/battle/pvp_autoplay.h"
#include "game/meta/popup_dismiss_autoplay.h"
#include "game/meta/sale_off_popup.h"
#include "game/meta/sale_off_popup_build.h"
#include "game/meta/setting_popup.h"
#include "game/meta/small_popups_setup.h"
#include "game/meta/skin_select_panel.h"
#include "game/meta/shop_autoplay.h"
#include "game/meta/shop_screens_build.h"
#include "game/meta/monster_dex_build.h"
#include "game/runner/player_controller.h"
#include "game/runner/runner_scene_setup.h"
#include "game/scenes/game_options.h"
#include "game/scenes/ui_build.h"
#include "game/services/ads_services_setup.h"
#include "game/services/banner_components.h"
#include "game/services/analytics_manager.h"
#include "game/services/iap_manager.h"
#include "game/services/purchase_grants.h"
#include "game/services/sale_offer_clock.h"
#include "game/services/store_services_setup.h"

namespace petloom {

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;

// The flow's four views: before the run, during it, and the two inspection close-ups.
engine::VirtualCamera& viewpoint(engine::World& w, GameObject& parent, const char* name, vec3 pos, vec3 target,
                                 float fov) {
  auto& o = w.create(name, &parent);
  o.transform().setLocalPosition(pos);
  o.transform().lookAt(target);
  auto& v = o.addComponent<engine::VirtualCamera>();
  v.lens.fov = fov;
  return v;
}

}  // namespace

void buildGameplayScene(engine::World& w, const engine::Scene&) {
  // The player's own language choice, before any caption is written.
  ApplyStoredLanguage(!gameOptions().lang.empty());
  // Everything that must not be seen or updated while a battle is up lives under
  // this root; the scene manager hides it for the battle.
  auto& gameplay = w.create("Gameplay");
  auto& cam = w.create("Main Camera", &gameplay);
  cam.transform().setLocalPosition(vec3(0, 7.5f, -8.5f));
  cam.transform().lookAt(vec3(0, 1.2f, 7.0f));
  auto& camera = cam.addComponent<engine::Camera>();
  camera.isMain = true;
  camera.fov = 55.0f;
  // The icon stage is drawn by its own camera only.
  camera.cullingMask &= ~(1u << GameIcons::kStageLayer);
  camera.cullingMask &= ~(1u << kBadgeStageLayer);  // the badge screen's set
  cam.addComponent<engine::CameraBrain>().blendTime = 0.6f;

  // The pets' progress, once per build of the main scene, before anything reads it:
  // which pet follows the cart depends on which pets are owned.
  GameConfigsSO::Instance().LoadAllDragonDatas();
  // The runner first: its templates must exist before the level's pools fill.
  RunnerSetupOptions runnerOptions;
  // With --battle the bot plays battles, not the run.
  runnerOptions.autoplay = gameOptions().autoplay && gameOptions().battle.empty() && gameOptions().arena == 0;
  // The run's HUD hides with the gameplay while a battle is up.
  auto& ingameCanvas = ui::canvas(w, "IngameHUD", runnerOptions.hudSortingOrder, &gameplay);
  RunnerSetup runner = BuildRunner(w, &gameplay, &ingameCanvas, runnerOptions);
  // The run's and the land's sounds; silent with the gameplay while a battle is up.
  BuildAudioMainController(w, &gameplay);
  InstallRoadObjects();
  MonsterSceneSetup monsters = BuildMonstersAndPet(w, &gameplay, *runner.player);
  if (monsters.pet) runner.player->InitMonsterFollowToCart(*monsters.pet, monsters.petData);
  RunnerLevelSettings levelSettings;
  levelSettings.createPools = true;
  LevelController& level = buildRunnerLevel(w, &gameplay, levelSettings);
  level.playerCartController.set(runner.player);

  // Scenery beyond the track: trees scattered on both sides, the same every build.
  auto& scenery = w.create("Scenery", &gameplay);
  engine::spawnPrimitive(w, &scenery, "Meadow", "plane", vec3(0, -0.05f, 150), vec3(400, 1, 600), ui::hex(0x86d45f));
  engine::Rng trees(2024);
  for (int i = 0; i < 60; ++i) {
    float side = i % 2 ? 1.0f : -1.0f;
    float x = side * trees.range(9.0f, 30.0f);
    float z = -10.0f + i * 6.0f + trees.range(-2.0f, 2.0f);
    engine::spawnModel(w, &scenery, "Tree", "tree", vec3(x, 0, z), trees.range(0.0f, 360.0f), trees.range(0.9f, 1.6f));
  }

  auto& views = w.create("Cameras", &gameplay);
  auto& cameraBegin = viewpoint(w, views, "CameraBegin", vec3(0, 4.5f, -6.5f), vec3(0, 1.0f, 2.0f), 50.0f);
  auto& cameraGameplay = viewpoint(w, views, "CameraGameplay", vec3(0, 7.5f, -8.5f), vec3(0, 1.2f, 7.0f), 55.0f);
  auto& cameraCharacter =
      viewpoint(w, views, "CameraCharacterInspect", vec3(0, 1.6f, 3.2f), vec3(0, 1.0f, 0), 40.0f);
  auto& cameraPet = viewpoint(w, views, "CameraPetFollowInspect", vec3(1.4f, 1.3f, 2.2f), vec3(1.4f, 0.6f, -0.6f), 40.0f);
  // The begin and run views ride with the runner along the curved track.
  for (auto* v : {&cameraBegin, &cameraGameplay}) {
    v->follow.reset(runner.cameraFollowTarget);
    v->lookAt.reset(runner.cameraLookTarget);
    v->binding = engine::VirtualCamera::Binding::TargetLocal;
  }
  // The close-ups look at the runner and at the place of its pet beside the cart,
  // wherever the track starts; both face them from the front.
  struct CloseUp {
    engine::VirtualCamera* view;
    GameObject* subject;
    vec3 offset;
    vec3 look;
  };
  for (const CloseUp& c : {CloseUp{&cameraCharacter, runner.cameraFollowTarget, vec3(0, 1.6f, 3.2f), vec3(0, 1.0f, 0)},
                           CloseUp{&cameraPet, &runner.player->Parts().playerPetFollowTrans, vec3(0, 1.2f, 3.3f),
                                   vec3(0, -0.1f, 0)}}) {
    auto& target = w.create(std::string(c.view->gameObject().name()) + "Look", c.subject);
    target.transform().setLocalPosition(c.look);
    c.view->followOffset = c.offset;
    c.view->follow.reset(c.subject);
    c.view->lookAt.reset(&target);
    c.view->binding = engine::VirtualCamera::Binding::TargetLocal;
  }
  cameraBegin.followOffset = vec3(0, 6.0f, -7.5f);  // a little closer than the run view
  cameraGameplay.followOffset = vec3(0, 8.0f, -9.5f);

  auto& flow = w.create("GameplayController");
  auto& controller = flow.addComponent<GameplayController>();
  controller.cameraBegin.reset(&cameraBegin);
  controller.cameraGameplay.reset(&cameraGameplay);
  controller.cameraCharacterInspect.reset(&cameraCharacter);
  controller.cameraPetFollowInspect.reset(&cameraPet);
  controller.levelController.set(&level);
  controller.ingameHUDController.set(runner.hud);

  // The land after the track, where the run pays off.
  LandSetupOptions landOptions;
  landOptions.settings = ShippedLandSettings();
  landOptions.luckyWheel = ShippedLuckyWheelSettings();
  landOptions.autoplay = gameOptions().autoplay;
  landOptions.loadPets = false;  // loaded above
  LandSetup land = BuildEndgameLand(w, &gameplay, *runner.player, landOptions);
  level.endgameController.set(land.controller);

  // The main screen's shop and pet selection; the HUD's buttons open them, and their
  // close buttons hand back to the HUD (built last, below).
  auto backToHud = std::make_shared<std::function<void()>>();
  ShopScreenOptions shopOptions;
  const std::function<void()> back = [backToHud] { if (*backToHud) (*backToHud)(); };
  shopOptions.onBack = back;
  ShopScreen& shop = BuildShopScreen(w, &gameplay, std::move(shopOptions));
  PetSelectOptions petSelect;
  petSelect.onBack = back;
  if (land.followNest) {
    engine::Ref<PetFollowNestController> nest(land.followNest);
    petSelect.petFollowNest.StartSelectPetFollow = [nest] {
      if (auto* n = nest.get()) n->StartSelectPetFollow();
    };
    petSelect.petFollowNest.StopSelectPetFollow = [nest] {
      if (auto* n = nest.get()) n->StopSelectPetFollow();
    };
  }
  PetSelectPanel& pets = BuildPetSelectPanel(w, &gameplay, std::move(petSelect));
  if (runner.bot) w.create("ShopAutoplay", &gameplay).addComponent<ShopAutoplay>().Connect(shop, *runner.bot);

  // Process-wide services; each keeps one instance across scene changes.
  auto& sceneManager = w.create("SingletonSceneManager");
  sceneManager.addComponent<SingletonSceneManager>().gameplayScene.reset(&gameplay);
  w.create("AnalyticsManager").addComponent<AnalyticsManager>();
  BuildAdsServices(w, {gameOptions().seedGiven ? std::optional(gameOptions().seed) : std::nullopt});
  gameplay.addComponent<InitBanner>();

  BattleEntry battle = BuildBattleStart(w, &gameplay, gameOptions());

  // Icons of everything a screen can show, drawn once now; then the screens the main
  // HUD opens.
  auto& icons = w.create("GameIcons");
  icons.addComponent<GameIcons>().Build(w, icons, GameConfigsSO::Instance());
  SkinSelectPanel& skins = BuildSkinSelectPanel(w, &gameplay, GameConfigsSO::Instance());

  // The main HUD last: it opens the screens built above. Screens still to come leave
  // their hooks empty, and their buttons stay hidden.
  MainHUDController::Screens screens;
  // The arena is loaded on top of the main scene; its entry and bot live outside the
  // gameplay root, which hides while the arena is up.
  auto& arenaEntry = w.create("ArenaEntry").addComponent<ArenaSceneEntry>();
  engine::Ref<ArenaSceneEntry> arenaRef(&arenaEntry);
  screens.openArena = [arenaRef] { if (auto* a = arenaRef.get()) a->Open(); };
  if (gameOptions().autoplay && gameOptions().battle.empty()) {
    auto& arenaBot = arenaEntry.gameObject().addComponent<ArenaAutoplay>();
    arenaBot.Init(ArenaAutoplay::Parts{gameOptions().arena, true, {}});
    if (runner.bot) arenaBot.ConnectLevelBot(*runner.bot);
  }
  if (battle.matching) {
    engine::Ref<PokemonMatchingScreen> matching(battle.matching);
    screens.openBattle = [matching] { OpenMatching(matching.get()); };
  }
  engine::Ref<SkinSelectPanel> skinsRef(&skins);
  screens.openSkins = [skinsRef] { if (auto* s = skinsRef.get()) s->Show(); };
  engine::Ref<ShopScreen> shopRef(&shop);
  screens.openShop = [shopRef] { if (auto* s = shopRef.get()) s->Show(); };
  engine::Ref<PetSelectPanel> petsRef(&pets);
  screens.openPets = [petsRef] { if (auto* p = petsRef.get()) p->Show(); };
  // The daily screen (missions and the login reward) and the service that keeps them.
  DailyScreens daily = BuildDailyScreens(w, &gameplay);
  screens.openDaily = daily.open;
  {
    // The first-pet choice, until the player has one.
    FirstMonsterPopupOptions first;
    if (land.followNest) {
      engine::Ref<PetFollowNestController> nest(land.followNest);
      first.petFollowNest.StartSelectPetFollow = [nest] { if (auto* n = nest.get()) n->StartSelectPetFollow(); };
      first.petFollowNest.StopSelectPetFollow = [nest] { if (auto* n = nest.get()) n->StopSelectPetFollow(); };
    }
    first.bot = runner.bot;
    if (runner.hud) first.startHint = runner.hud->startHint.get();
    engine::Ref<FirstMonsterPopup> firstRef(&BuildFirstMonsterPopup(w, &gameplay, std::move(first)));
    screens.openFirstMonster = [firstRef] { if (auto* f = firstRef.get()) f->gameObject().setActive(true); };
  }
  // The rate, settings and (debug builds) developer popups. A sound switch in the
  // settings re-applies the setting to every live sound router, so it is heard at once.
  auto afterLanguage = std::make_shared<std::function<void()>>();
  SmallPopupsOptions popupOptions;
  popupOptions.settings = ShippedSmallPopupsSettings();
  popupOptions.onSoundChanged = [] { AudioRouters::ChangeSoundVolumnAll(); };
  popupOptions.onLanguageChanged = [&w, afterLanguage](engine::Language l) {
    ChoosePlayerLanguage(l, w);
    if (*afterLanguage) (*afterLanguage)();
  };
  SmallPopups popups = BuildSmallPopups(w, &gameplay, std::move(popupOptions));
  // Escape closes what is on top, else asks before quitting; Enter and Space start a run;
  // Tab moves the focus ring over the buttons on top.
  w.create("DesktopKeys", &gameplay).addComponent<DesktopKeys>().Connect({popups.quit, &BuildKeyFocus(w, &gameplay)});
  engine::Ref<RatePopup> rateRef(popups.rate);
  screens.openRate = [rateRef] { if (auto* p = rateRef.get(); p && !p->IsShown()) p->Show(); };
  engine::Ref<NoInternetPopup> noInternetRef(popups.noInternet);
  screens.openNoInternet = [noInternetRef] { if (auto* p = noInternetRef.get(); p && !p->IsShown()) p->Show(); };
  engine::Ref<SettingPopup> settingsRef(popups.settings);
  screens.openSettings = [settingsRef] { if (auto* p = settingsRef.get(); p && !p->IsShown()) p->Show(); };
  if (runner.bot)
    w.create("RateAutoplay", &gameplay)
        .addComponent<PopupDismissAutoplay>()
        .Connect(*popups.rate, [rateRef] { if (auto* p = rateRef.get()) p->OnClick_Later(); }, *runner.bot);
  // The monster dex: built after the icons, whose atlas its list shows.
  MonsterDexOptions dexOptions;
  dexOptions.onBack = back;
  engine::Ref<MonsterDex> dexRef(&BuildMonsterDexScreen(w, &gameplay, std::move(dexOptions)));
  screens.openMonsterDex = [dexRef] { if (auto* d = dexRef.get()) d->Show(); };
  {
    // The badge collection over the main scene; the award comes in the battle's copy of it.
    BadgeScreenOptions badgeOptions;
    badgeOptions.worldParent = &gameplay;
    auto& badgeCanvas = ui::canvas(w, "BadgesCanvas", 42, &gameplay);
    engine::Ref<BadgesController> badgesRef(&BuildBadgeScreen(w, badgeCanvas, badgeOptions));
    screens.openBadges = [badgesRef] { if (auto* b = badgesRef.get()) b->Open(); };
  }
  // Purchases: the store with its dialog (never opened headless: nobody there buys),
  // the sale offer's clock (started with the daily service at launch) and its popup.
  IAPManager& iap = BuildStoreServices(w, {nullptr, !gameOptions().headless});
  engine::Ref<SaleOfferClock> saleClock(&w.create("SaleOfferClock", &gameplay).addComponent<SaleOfferClock>());
  daily.service->onLaunch = [saleClock] { if (auto* c = saleClock.get()) c->Start(); };
  SaleOffPopupOptions saleOptions;
  saleOptions.clock = saleClock.get();
  saleOptions.buy = [](std::function<void()> done) {
    if (IAPManager* m = IAPManager::Instance()) m->BuyProductID(1, std::move(done));
  };
  saleOptions.priceText = [] {
    IAPManager* m = IAPManager::Instance();
    return m ? m->GetPriceCountry(1).value_or("") : std::string();
  };
  engine::Ref<SaleOffPopup> saleRef(&BuildSaleOffPopup(w, &gameplay, std::move(saleOptions)));
  // The HUD may ask before the daily service has started: the clock starts on whichever
  // comes first (once per launch either way).
  auto saleRunning = [saleClock] {
    auto* c = saleClock.get();
    if (!c) return false;
    c->Start();
    return c->HasIAP();
  };
  screens.saleOfferRunning = saleRunning;
  // Opened at stored level 1 and by its button, only while the offer runs and the pack is not bought.
  screens.openSaleOffer = [saleRef, saleRunning] {
    if (auto* p = saleRef.get(); p && !p->IsShown() && PreferencesManager::HasIAP() && saleRunning()) p->Show();
  };
  screens.buyRemoveAds = [](std::function<void()> bought) {
    if (IAPManager* m = IAPManager::Instance()) m->BuyProductID(0, std::move(bought));
  };
  if (runner.bot)
    w.create("SaleOffAutoplay", &gameplay)
        .addComponent<PopupDismissAutoplay>()
        .Connect(*saleRef.get(), [saleRef] { if (auto* p = saleRef.get()) p->OnClick_Close(); }, *runner.bot);
  MainHudSetupOptions hudOptions;
  hudOptions.settings = ShippedMainHudSettings();
  hudOptions.gameplayGroup = &ingameCanvas.addComponent<engine::CanvasGroup>();
  if (land.hud) hudOptions.endgameGroup = &land.hud->gameObject().addComponent<engine::CanvasGroup>();
  MainHud hud = BuildMainHud(w, &gameplay, std::move(screens), hudOptions);
  engine::Ref<MainHUDController> hudRef(hud.controller);
  skins.onBack = [hudRef] { if (auto* h = hudRef.get()) h->OnBackButtonClick(); };
  *backToHud = skins.onBack;
  daily.service->Connect({hud.dailyDot});
  if (hud.iapButton) hud.iapButton->Connect({nullptr, saleClock.get()});
  iap.SetGrant(iap.Remove_ads, RemoveAdsGrant({[hudRef] { if (auto* h = hudRef.get()) h->CheckAdsState(); }}));
  {
    MonsterPackGrantParts pack;
    if (land.followNest) {
      engine::Ref<PetFollowNestController> nest(land.followNest);
      pack.StartSelectPetFollow = [nest] { if (auto* n = nest.get()) n->StartSelectPetFollow(); };
      pack.StopSelectPetFollow = [nest] { if (auto* n = nest.get()) n->StopSelectPetFollow(); };
    }
    pack.afterGrant = [saleRef] { if (auto* p = saleRef.get(); p && p->IsShown()) p->Close(); };
    iap.SetGrant(iap.Monster_pack, MonsterPackGrant(std::move(pack)));
  }
  if (runner.bot) w.create("DailyAutoplay", &gameplay).addComponent<DailyAutoplay>().Connect(*daily.screen, *runner.bot);
  if (runner.bot) w.create("PetSelectAutoplay", &gameplay).addComponent<PetSelectAutoplay>().Connect(pets, *runner.bot);
  if (runner.bot && battle.matching)
    w.create("PvpAutoplay", &gameplay).addComponent<PvpAutoplay>().Connect(*battle.matching, *runner.bot);
  // The level label is written from its caption and the level; a new language rewrites it.
  engine::Ref<LevelPanel> levelRef(hud.level);
  *afterLanguage = [levelRef] { if (auto* l = levelRef.get()) l->Init(); };
#if PETLOOM_DEVELOPER_TOOLS
  // Five quick taps on the level ribbon open the developer popup.
  if (GameObject* ribbon = w.findPath("Gameplay/MainHUD/LevelPanel/Ribbon"))
    AddDeveloperGesture(w, *ribbon, *popups.cheat);
  else
    engine::Log::warn("gameplay: no level ribbon; the developer popup has no way in");
#endif
}

}  // namespace petloom
