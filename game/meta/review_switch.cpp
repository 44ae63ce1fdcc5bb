/*
 * Reads the review flag straight from the analytics manager, keeping no copy.
 */
#include "game/meta/review_switch.h"

#include "game/services/analytics_manager.h"

namespace petloom {

bool InAppReviewSwitch() {
  const AnalyticsManager* a = AnalyticsManager::Instance();
  return a ? a->inappReview : false;
}

}  // namespace petloom
