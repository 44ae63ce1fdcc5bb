#pragma once
// Builds the purchase service once per process: IAPManager and our local store with
// its confirmation dialog, on one object that survives scene changes. Later calls
// return the live one. Grants are registered afterwards by the scene builder
// (IAPManager::SetGrant), before the store becomes ready.
#include "game/services/store_settings.h"

namespace engine {
class World;
}

namespace petloom {

class IAPManager;
class LocalStoreDialog;

struct StoreServicesOptions {
  const LocalStoreSettings* settings = nullptr;  // none: the shipped settings
  bool canAsk = true;  // false (headless): the dialog never opens, an ask is a Cancel
};

IAPManager& BuildStoreServices(engine::World& world, const StoreServicesOptions& options = {});
// The dialog (and its store) of the live service; null when none was built.
LocalStoreDialog* LiveStoreDialog();

}  // namespace petloom
