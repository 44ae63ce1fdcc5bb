/*
 * Starts purchases on the connected store and grants what the store reports as bought. Connect
 * must come before InitializePurchasing, which does nothing without a store, and a purchase starts
 * only after OnInitialized. The store then answers through OnPurchaseFailed or ProcessPurchase.
 * The latter relies on the journal row of the transaction, not on BuyProductID having run in this
 * process, so a purchase left over from an earlier run is granted the same way.
 */
#include "game/services/iap_manager.h"

#include "engine/log/log.h"
#include "engine/storage/save_refusals.h"

namespace petloom {

using State = PurchaseJournal::State;

void IAPManager::awake() {
  if (instance_ && instance_ != this) {
    engine::Log::warn("IAPManager: a second purchase service was created; the first one stays in use");
    return;
  }
  instance_ = this;
}

void IAPManager::onDestroy() {
  // A second service that stepped aside in awake must not clear the first one's pointer when it is
  // destroyed.
  if (instance_ == this) instance_ = nullptr;
}

void IAPManager::start() {
  if (!initialized_) InitializePurchasing();
}

void IAPManager::Connect(StoreService& store) { store_ = &store; }

void IAPManager::SetGrant(std::string_view productId, PurchaseGrant grant) {
  for (auto& [id, g] : grants_)
    if (id == productId) {
      g = std::move(grant);
      return;
    }
  grants_.emplace_back(std::string(productId), std::move(grant));
}

// The pointer lasts only until SetGrant adds a product, which may move the vector. ProcessPurchase
// holds it across store, finish and show, so those must not register grants.
const PurchaseGrant* IAPManager::grantOf(std::string_view productId) const {
  for (const auto& [id, g] : grants_)
    if (id == productId) return &g;
  return nullptr;
}

void IAPManager::InitializePurchasing() {
  if (initialized_ || initializing_ || !store_) return;
  // Set before the call: a store that answers from inside Initialize clears the flag in
  // OnInitialized, and setting it afterwards would leave it stuck at true.
  initializing_ = true;
  store_->Initialize({{Remove_ads, StoreProductType::Consumable}, {Monster_pack, StoreProductType::Consumable}}, *this);
}

void IAPManager::OnInitialized() {
  initializing_ = false;
  initialized_ = true;
}

void IAPManager::OnInitializeFailed(std::string_view error) {
  initializing_ = false;
  engine::Log::warnf("IAPManager: the store did not initialise ({}); purchases are off for this run", error);
}

void IAPManager::BuyProductID(std::string_view productId, std::function<void()> a_BuyCallBack) {
  // The follow-up is in place before InitiatePurchase, so a store that delivers from inside that
  // call still finds it. It replaces the follow-up of an earlier purchase.
  buyComplete = std::move(a_BuyCallBack);
  buyCompleteProduct_ = std::string(productId);
  const StoreProduct* product = initialized_ && store_ ? store_->FindProduct(productId) : nullptr;
  if (product && product->availableToPurchase && store_->InitiatePurchase(productId)) return;
  // Not started: the follow-up is dropped so that no later purchase runs it.
  buyComplete = nullptr;
  buyCompleteProduct_.clear();
}

void IAPManager::BuyProductID(int id, std::function<void()> a_BuyCallBack) {
  const std::optional<std::string> productId = GetPackageID(id);
  if (!productId) {
    buyComplete = nullptr;
    buyCompleteProduct_.clear();
    return;
  }
  BuyProductID(*productId, std::move(a_BuyCallBack));
}

std::optional<std::string> IAPManager::GetPackageID(int id) const {
  if (id == 0) return Remove_ads;
  if (id == 1) return Monster_pack;
  return std::nullopt;
}

const StoreProduct* IAPManager::GetProduct(int id) const {
  const std::optional<std::string> productId = GetPackageID(id);
  return productId && store_ && initialized_ ? store_->FindProduct(*productId) : nullptr;
}

std::optional<std::string> IAPManager::GetPriceCountry(int packageID) const {
  const StoreProduct* p = GetProduct(packageID);
  if (!p) return std::nullopt;
  return p->localizedPrice;
}

void IAPManager::OnPurchaseFailed(std::string_view productId, PurchaseFailureReason reason) {
  engine::Log::infof("IAPManager: purchase of {} failed: {}", productId, PurchaseFailureReasonName(reason));
  buyComplete = nullptr;
  buyCompleteProduct_.clear();
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const PurchaseEventArgs& e) {
  const PurchaseGrant* grant = grantOf(e.productId);
  if (!grant || !grant->store) {
    engine::Log::warnf("IAPManager: the store reported unknown product \"{}\" ({}); nothing is granted", e.productId,
                       e.transactionId);
    return PurchaseProcessingResult::Pending;
  }
  const PurchaseJournal::Row row = PurchaseJournal::Read(e.transactionId);
  // The product must match as well as the transaction id, so a row written for one product cannot
  // release the grant of another.
  if (row.state == State::None || row.state == State::Damaged || row.productId != e.productId) {
    if (row.state != State::Damaged)
      engine::Log::warnf("IAPManager: transaction {} of {} does not match the journal (\"{}\", {}); nothing is granted",
                         e.transactionId, e.productId, row.productId, PurchaseJournal::StateName(row.state));
    return PurchaseProcessingResult::Pending;
  }
  if (row.state == State::Confirmed) {
    engine::Log::infof("IAPManager: transaction {} of {} was granted before; not again", e.transactionId, e.productId);
    return PurchaseProcessingResult::Complete;
  }
  // Past the checks above the row is pending or already granted. Say store succeeds and finish
  // fails: the answer is Pending, and the next delivery finds the row granted, skips store, runs
  // finish again and leaves show out.
  const bool fresh = row.state == State::Pending;
  if (fresh) {
    if (!grant->store(PurchaseJournal::GrantedWrite(row))) {
      engine::saving::noteUnsaved(fmt::format(
          "IAPManager: the grant of {} ({}) could not be saved; it is tried again at the next start",
          e.productId, e.transactionId));
      return PurchaseProcessingResult::Pending;
    }
    ++grantsStored_;
  }
  if (grant->finish && !grant->finish()) {
    engine::Log::warnf("IAPManager: the grant of {} ({}) is saved but not finished; it is finished at the next start",
                       e.productId, e.transactionId);
    return PurchaseProcessingResult::Pending;
  }
  if (fresh && grant->show) grant->show();
  if (buyComplete && buyCompleteProduct_ == e.productId) {
    // Taken out and cleared before it runs, so a follow-up that starts another purchase can set a
    // new buyComplete without losing it here.
    std::function<void()> done = std::move(buyComplete);
    buyComplete = nullptr;
    buyCompleteProduct_.clear();
    done();
  }
  return PurchaseProcessingResult::Complete;
}

}  // namespace petloom
