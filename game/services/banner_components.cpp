/*
 * Both handlers pass straight on to AdsControllerExtension and keep no state of their own.
 */
#include "game/services/banner_components.h"

#include "game/services/ads_controller_extension.h"

namespace petloom {

void InitBanner::start() { AdsControllerExtension::ShowBanner(); }
void StopShowBanner::StopBanner() { AdsControllerExtension::HideBanner(); }

}  // namespace petloom
