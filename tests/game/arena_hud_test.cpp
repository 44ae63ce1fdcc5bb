// The arena's screen: the claims on the win panel's wheel, the adverts in front of
// them, the camera shakes of hits and deaths, and which pets an egg may give.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/arena/arena_egg_rule.h"
#include "game/arena/auto_arena_hud_controller.h"
#include "game/arena/battle_camera_shaker.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_register.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/land_pets_settings.h"
#include "game/services/app_open_ad_manager.h"
#include "engine/storage/files.h"
#include "tests/game/ads_test_support.h"

using namespace petloom;

namespace {

// The HUD with a win panel whose wheel reads `wheelValue` wherever its pointer is.
struct ArenaHud {
  // The HUD's objects are created in this world and the pointers below are borrowed from it, so
  // they are good for as long as this member lives.
  ads_test::AdsWorld ads;
  AutoArenaHUDController* hud = nullptr;
  CompletePanel* panel = nullptr;
  engine::GameObject* lose = nullptr;
  engine::Button *claim = nullptr, *claimX3 = nullptr, *retry = nullptr;
  engine::GameObject* egg = nullptr;
  // Event types in the order they were raised. Win() empties the list, so a count taken after it
  // covers what the claims caused.
  std::vector<AutoArenaEventType> raised;

  // `out` is used without a null check, so it has to be set before the recorder starts listening.
  struct Recorder : EventListener<AutoArenaEvent> {
    std::vector<AutoArenaEventType>* out = nullptr;
    void OnEvent(AutoArenaEvent e) override { out->push_back(e.eventType); }
  } recorder;

  explicit ArenaHud(int wheelValue) {
    ads.StartLoaded();
    engine::World& w = ads.world.w();
    auto& canvas = w.create("HUD");
    auto& winObj = w.create("WinPanel", &canvas);
    panel = &winObj.addComponent<CompletePanel>();
    CompletePanel::Links links;
    links.wheelInfos = {WheelInfo{wheelValue, 180.0f, 0.0f}};
    panel->Connect(std::move(links));
    // The panel starts hidden, so finding it active later shows that a win opened it.
    winObj.setActive(false);
    lose = &w.create("LosePanel", &canvas);
    auto button = [&](const char* name) { return &w.create(name, &canvas).addComponent<engine::Button>(); };
    claim = button("Claim");
    claimX3 = button("ClaimX3");
    retry = button("Retry");
    egg = &w.create("Egg", &canvas);
    hud = &canvas.addComponent<AutoArenaHUDController>();
    // The parts are passed by dereferencing the pointers, so each object above must exist before
    // this call.
    hud->Wire(AutoArenaHUDController::Parts{*panel, *lose, *claim, *claimX3, *retry, GameConfigsSO::Instance(), egg});
    recorder.out = &raised;
    EventRegister::EventStartListening<AutoArenaEvent>(&recorder);
    ads.frame();
  }
  // The observer was given the recorder's address, so it is withdrawn before the member goes. The
  // table tests build a new HUD for each case and would otherwise leave old listeners behind.
  ~ArenaHud() { EventRegister::EventStopListening<AutoArenaEvent>(&recorder); }

  // Runs 2.1 s to get past the 2 s wait before a result shows, then drops the recorded Win and
  // whatever came with it.
  void Win() {
    AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Win));
    ads.world.runFor(2.1f);
    raised.clear();
  }
  int reInits() const { return static_cast<int>(std::count(raised.begin(), raised.end(), AutoArenaEventType::ReInit)); }
};

// Each case gets a fresh HUD and 1000 coins, wins, presses one claim, finishes its advert and
// compares the wallet. The plain claim pays 100 and the other pays 100 times the wheel: on x5 that
// is 500, so the wallet must read 1500.
TEST(ArenaClaims, PayTheirSumOnceEachAfterTheirAdvert) {
  enum class Claim { Plain, Multiplied };
  enum class Advert { Watched, ClosedEarly };
  struct Case {
    const char* name;
    int wheel;
    Claim claim;
    // Matters for the multiplied claim; the plain rows all say Watched.
    Advert advert;
    int presses;
    // Coins expected on top of the starting 1000. Zero also means that no ReInit may be raised.
    int paid;
    bool panelLeftOpen;
  } cases[] = {
      {"rewarded on x3", 3, Claim::Multiplied, Advert::Watched, 1, 300, false},
      {"rewarded on x5", 5, Claim::Multiplied, Advert::Watched, 1, 500, false},
      {"plain on x3", 3, Claim::Plain, Advert::Watched, 1, 100, false},
      {"rewarded advert closed early", 3, Claim::Multiplied, Advert::ClosedEarly, 1, 0, true},
      {"rewarded pressed twice during its advert", 3, Claim::Multiplied, Advert::Watched, 2, 300, false},
      {"plain pressed twice", 3, Claim::Plain, Advert::Watched, 2, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArenaHud h(c.wheel);
    PreferencesManager::SetCoin(1000);
    h.Win();
    ASSERT_TRUE(h.panel->gameObject().activeSelf()) << "the win panel shows 2 s after the win";
    engine::Button* b = c.claim == Claim::Plain ? h.claim : h.claimX3;
    // The presses follow each other without a frame between them, so a second one arrives before
    // the first claim is settled. Paying 300 twice would leave 1600 instead of 1300.
    for (int i = 0; i < c.presses; ++i) {
      b->click();
      if (i == 0) {
        // One press locks both claims, so the other button cannot add a second payment while the
        // advert is up.
        EXPECT_FALSE(h.claim->interactable);
        EXPECT_FALSE(h.claimX3->interactable);
      }
    }
    if (c.claim == Claim::Plain) {
      // The interstitial closes.
      if (h.ads.net.last(AdFormat::Interstitial)->shown) h.ads.net.close(AdFormat::Interstitial);
    } else {
      // The reward is reported before the advert closes. In the closed-early case the close
      // arrives alone, which is how the claim learns that nothing was earned.
      if (c.advert == Advert::Watched) h.ads.net.earn(AdFormat::Rewarded);
      h.ads.net.close(AdFormat::Rewarded);
    }
    h.ads.world.runFor(0.5f);
    if (c.advert == Advert::ClosedEarly) h.ads.world.runFor(3.0f);  // until the buttons come back
    EXPECT_EQ(Wallet::Coin(), 1000 + c.paid);
    // The arena is set up again once for a paid claim, however many presses there were, and not at
    // all when nothing was paid.
    EXPECT_EQ(h.reInits(), c.paid > 0 ? 1 : 0);
    EXPECT_EQ(h.panel->gameObject().activeSelf(), c.panelLeftOpen);
    if (c.panelLeftOpen) {
      EXPECT_TRUE(h.claimX3->interactable) << "the panel can be claimed again";
    }
  }
}

// Raises Lose and then Win without a frame between them. The loss must keep its place until retry
// raises ReInit, after which a new result is accepted.
TEST(ArenaResults, FirstResultOfAFightStandsUntilTheArenaIsSetUpAgain) {
  ArenaHud h(3);
  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Lose));
  AdvancedObserver::TriggerEvent(AutoArenaEvent(AutoArenaEventType::Win));  // a late hit after the loss
  // The two runs bracket the 2 s wait: at 1.9 s the panel is still hidden, and at 1.9 + 0.2 = 2.1
  // s it is up.
  h.ads.world.runFor(1.9f);
  EXPECT_FALSE(h.lose->activeSelf()) << "the panel waits 2 s";
  h.ads.world.runFor(0.2f);
  EXPECT_TRUE(h.lose->activeSelf());
  EXPECT_FALSE(h.panel->gameObject().activeSelf());
  // -1 stands for no egg, so the win that came too late has not left one to collect.
  EXPECT_EQ(AutoArenaHUDController::eggCollectedIndex, -1);
  h.retry->click();
  EXPECT_FALSE(h.lose->activeSelf()) << "retry sets the arena up again";
  // Read before the next Win(), which clears the recorded events.
  EXPECT_EQ(h.reInits(), 1);
  h.Win();
  EXPECT_TRUE(h.panel->gameObject().activeSelf()) << "the next fight's result shows";
}

// ---------------------------------------------------------------- shakes

struct Shaker {
  runner_test::World world;
  engine::VirtualCamera* cam = nullptr;
  BattleCameraShaker* shaker = nullptr;
  Shaker() {
    auto& o = world.w().create("FightCamera");
    cam = &o.addComponent<engine::VirtualCamera>();
    shaker = &o.addComponent<BattleCameraShaker>();
    // The amplitudes expected below come from these values: 1.0 for MiniShake, 3.0 for HeaveSake
    // and 0.7 for StartShake. Changing one here means changing the table too.
    shaker->Wire(BattleCameraShaker::Parts{*cam, 1.0f, 0.5f, 3.0f, 1.0f, 0.7f});
    world.engine->frame(1.0f / 60.0f);
  }
  // Goes through the observer instead of calling the shaker, so the shaker's subscription is
  // tested as well.
  void raise(BattleCameraEvent e) { AdvancedObserver::TriggerEvent(e); }
};

// HeaveSake is the death's shake, while HeavyShake is the event that ends the constant shake; the
// two are easy to mix up when adding a row. While the constant shake runs, hits and deaths leave
// the amplitude at 0.7.
TEST(ArenaCameraShake, ShakesRestartFromTheirAmplitudeAndTheConstantShakeHolds) {
  using E = BattleCameraEvent;
  struct Step {
    E event;
    // Seconds to run before the next event. With 0 the next event, or the check, follows without a
    // frame.
    float runAfter;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    float amplitude;  // right after the last event
    float later;      // one second after it
  } cases[] = {
      {"a hit", {{E::MiniShake, 0}}, 1.0f, 0.0f},
      {"a second hit mid-fade restarts from the top", {{E::MiniShake, 0.25f}, {E::MiniShake, 0}}, 1.0f, 0.0f},
      {"a death cuts a hit's fade", {{E::MiniShake, 0.1f}, {E::HeaveSake, 0}}, 3.0f, 0.0f},
      {"a death during the constant shake", {{E::StartShake, 0.2f}, {E::HeaveSake, 0}}, 0.7f, 0.7f},
      {"a hit during the constant shake", {{E::StartShake, 0.2f}, {E::MiniShake, 0}}, 0.7f, 0.7f},
      {"the constant shake over a running fade", {{E::HeaveSake, 0.1f}, {E::StartShake, 0}}, 0.7f, 0.7f},
      {"the constant shake ended", {{E::StartShake, 0.2f}, {E::HeavyShake, 0}}, 0.0f, 0.0f},
      {"a hit after the constant shake ended", {{E::StartShake, 0.2f}, {E::HeavyShake, 0}, {E::MiniShake, 0}}, 1.0f,
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shaker s;
    for (const Step& step : c.steps) {
      s.raise(step.event);
      if (step.runAfter > 0) {
        s.world.runFor(step.runAfter);
        // This bound matters in the row that runs HeaveSake for 0.1 s: being under 3.0 shows that
        // its fade has begun. The other events here peak at 1.0 or 0.7.
        EXPECT_LT(s.shaker->Amplitude(), 3.0f);
      }
    }
    // The last step of each row runs no time, so this reads the amplitude the event itself set,
    // before any fade.
    EXPECT_FLOAT_EQ(s.shaker->Amplitude(), c.amplitude);
    s.world.runFor(1.1f);
    EXPECT_FLOAT_EQ(s.shaker->Amplitude(), c.later);
  }
}

// The setting is on before the events are raised and scales both kinds of shake by 0.2: a death
// gives 0.6 instead of 3.0, the constant shake 0.14 instead of 0.7. It is switched off at the end
// so that later tests see full amplitudes.
TEST(ArenaCameraShake, ReducedMotionScalesEveryShakeDown) {
  Shaker s;
  PreferencesManager::SetReducedMotion(true);
  s.raise(BattleCameraEvent::HeaveSake);
  EXPECT_FLOAT_EQ(s.shaker->Amplitude(), 3.0f * 0.2f);
  s.raise(BattleCameraEvent::StartShake);
  EXPECT_FLOAT_EQ(s.shaker->Amplitude(), 0.7f * 0.2f);
  PreferencesManager::SetReducedMotion(false);
}

// ---------------------------------------------------------------- eggs

TEST(ArenaEgg, OnlyAFollowerPetNothingElseGatesComesOutOfAnEgg) {
  PetSO follower, nestKind;
  follower.isPetFollow = true;
  nestKind.isPetFollow = false;
  // Ids 4 and 9 are refused because of these lists. Id 5 is in neither, so there the pet's kind
  // decides. Ids 32 and 35 are in neither list and come with a follower pet, yet are refused for
  // the id itself, while 31 is still granted.
  const std::vector<int> nests = {4, 7}, roaming = {9};
  const ArenaEggGates gates{nests, roaming};
  struct Case {
    const char* name;
    int id;
    const PetSO* pet;
    bool granted;
  } cases[] = {
      {"a follower pet", 3, &follower, true},
      {"a follower pet just below the gated ids", 31, &follower, true},
      {"a pet living in a nest", 4, &follower, false},
      {"a pet of the nest kind", 5, &nestKind, false},
      {"a roaming pet", 9, &follower, false},
      {"the sale pack's pet", 32, &follower, false},
      {"a legendary pet", 35, &follower, false},
      {"no pet", 3, nullptr, false},
      {"no draw", -1, &follower, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsArenaEggPet(c.id, c.pet, gates), c.granted);
  }
}

// Every pet owned but one: the win's egg can only draw that one.
TEST(ArenaEgg, AClaimGrantsTheDrawnPetOnlyWhenAnEggMayGiveIt) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("petloom-arena-egg-" + std::to_string(getpid()));
  fs::remove_all(dir);
  // Unlocks saved by the claims go to this folder and not to the usual data directory.
  engine::files::setDataDir(dir);
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  std::vector<int> nests, roaming;
  for (const auto& n : cfg.nestDatas)
    if (n) nests.push_back(n->PetNestContain());
  for (const auto& r : ShippedLandPetsSettings().roamingPets) roaming.push_back(r.petID);
  int follower = -1, nestPet = -1;
  // Takes the first pet an egg may give and the first that lives in a nest. Pets that count as
  // unlocked by default are skipped, since the test needs pets whose unlock has to come from the
  // claim.
  for (int id = 0; id < static_cast<int>(cfg.petDatas.size()); ++id) {
    const PetSO* pet = cfg.Pet(id);
    if (!pet || pet->CountsUnlockDefault()) continue;
    if (follower < 0 && IsArenaEggPet(id, pet, ArenaEggGates{nests, roaming})) follower = id;
    if (nestPet < 0 && std::find(nests.begin(), nests.end(), id) != nests.end()) nestPet = id;
  }
  ASSERT_GE(follower, 0) << "the shipped pets hold a follower an egg may give";
  ASSERT_GE(nestPet, 0);
  struct Case {
    const char* name;
    int locked;
    bool granted;
  } cases[] = {{"a follower pet", follower, true}, {"a nest pet", nestPet, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Done before the HUD is built and the win raised, so the draw finds one locked pet. The loop
    // also undoes the unlock state of the case before.
    for (auto& p : cfg.petDatas) p->currentPetData.isPetUnlock = true;
    cfg.Pet(c.locked)->currentPetData.isPetUnlock = false;
    ArenaHud h(3);
    // Cleared first, so that a true value after the claim can be put down to the claim.
    PreferencesManager::SetNotifyPet(false);
    h.Win();
    // For the nest pet the draw has no other candidate, and the rule still refuses it: the index
    // stays -1 and the egg stays hidden.
    EXPECT_EQ(AutoArenaHUDController::eggCollectedIndex, c.granted ? c.locked : -1);
    EXPECT_EQ(h.egg->activeSelf(), c.granted) << "the win shows its egg";
    h.claim->click();
    if (h.ads.net.last(AdFormat::Interstitial)->shown) h.ads.net.close(AdFormat::Interstitial);
    h.ads.world.runFor(0.5f);
    EXPECT_EQ(cfg.Pet(c.locked)->IsPetUnlock(), c.granted);
    EXPECT_EQ(PreferencesManager::NotifyPet(), c.granted);
    EXPECT_EQ(AutoArenaHUDController::eggCollectedIndex, -1) << "the claim clears the egg";
    if (c.granted) {
      // Works on a copy with its state blanked, so the flag can be true only if LoadData() found
      // it in storage. The config's own pet is left as it was.
      PetSO reread = *cfg.Pet(c.locked);
      reread.currentPetData = {};
      reread.LoadData();
      EXPECT_TRUE(reread.currentPetData.isPetUnlock) << "the unlock is saved";
    }
  }
  // The config is shared by the whole process, so its pets go back to a blank state, and the data
  // directory is reset before its folder is deleted.
  for (auto& p : cfg.petDatas) p->currentPetData = {};
  engine::files::setDataDir({});
  fs::remove_all(dir);
}

}  // namespace
