#pragma once
// The developer popup (debug builds only; release builds have none of this code):
// shortcuts for trying the game out. Each then raises RestartGame unless said:
//   OnPreShow(): clears the level field.
//   OnUnlockAllPetClick(), OnMaxLevelAllPetClick(), OnMaxLevelAttackAllPetClick(),
//   OnMaxLevelHealthAllPetClick(): the configuration's matching operation.
//   OnUnlockAllIslandClick(): islands 2 to 5 unlocked.
//   OnRemoveAdsClick(): adverts removed.
//   OnPlusMoneyClick(): 99999 money, counted up slowly by the HUD (no restart).
//   OnGoToLevelClick(): a whole number n in the field stores Level n - 1 (the level
//     label shows n) and restarts; anything else does nothing.
#include "game/core/build_switches.h"

#if PETLOOM_DEVELOPER_TOOLS

#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class InputField;
}

namespace petloom {

class CheatPopup : public BasePopup {
 public:
  static constexpr int kPlusMoney = 99999;

  engine::Ref<engine::InputField> levelInput;

  void OnPreShow() override;
  void OnUnlockAllPetClick();
  void OnUnlockAllIslandClick();
  void OnMaxLevelAllPetClick();
  void OnMaxLevelAttackAllPetClick();
  void OnMaxLevelHealthAllPetClick();
  void OnRemoveAdsClick();
  void OnPlusMoneyClick();
  void OnGoToLevelClick();
};

}  // namespace petloom

#endif
