#pragma once
// Whether rating goes to the in-app review card (on) or the store page (off): the
// "in_app_review" remote switch, read from AnalyticsManager::Instance() each time it is
// asked, so a fetch that lands while the game runs counts from the next rating. Off
// when there is no analytics manager (the switch's creation value).
namespace petloom {

bool InAppReviewSwitch();

}  // namespace petloom
