#pragma once
// Builds the main scene's small popups on a canvas of their own above the HUD: the
// rate popup with its review card (and the service that opens the card), the settings
// popup, the no-internet popup, the quit question and, in debug builds only, the developer popup. Each
// starts hidden; the scene connects them to the main HUD's hooks.
#include <functional>

#include "engine/device/language.h"
#include "engine/scene/world.h"
#include "game/core/build_switches.h"
#include "game/meta/small_popups_settings.h"

namespace petloom {

class CheatPopup;
class InAppReview;
class NoInternetPopup;
class QuitPopup;
class RatePopup;
class ReviewCard;
class SettingPopup;

struct SmallPopupsOptions {
  SmallPopupsSettings settings;
  int sortingOrder = 50;                  // over the HUD and the land's panels, under the loading cover
  int quitSortingOrder = 480;             // the quit question: over every screen and popup
  std::function<bool()> reviewSwitch;     // none: InAppReviewSwitch()
  std::function<void()> onSoundChanged;   // re-applies the sound setting to the live routers
  std::function<void(engine::Language)> onLanguageChanged;  // none: ChoosePlayerLanguage on this world
};

struct SmallPopups {
  engine::GameObject* root = nullptr;
  RatePopup* rate = nullptr;
  ReviewCard* reviewCard = nullptr;
  InAppReview* review = nullptr;
  SettingPopup* settings = nullptr;
  NoInternetPopup* noInternet = nullptr;
  QuitPopup* quit = nullptr;
#if PETLOOM_DEVELOPER_TOOLS
  CheatPopup* cheat = nullptr;
#endif
};

SmallPopups BuildSmallPopups(engine::World& w, engine::GameObject* parent, SmallPopupsOptions options);

#if PETLOOM_DEVELOPER_TOOLS
// The developer popup's hidden opening: five taps within two seconds on `area` (the
// level ribbon of the main HUD) open it. Returns the invisible tap area it laid there.
engine::GameObject& AddDeveloperGesture(engine::World& w, engine::GameObject& area, CheatPopup& popup);
#endif

}  // namespace petloom
