#include "game/meta/review_switch.h"

#include "game/meta/small_popups_settings.h"

namespace petloom {

bool InAppReviewSwitch() { return ShippedSmallPopupsSettings().inAppReviewDefault; }

}  // namespace petloom
