/*
 * Drives a purchase as a state machine advanced by Tick and the dialog's two buttons. An accepted
 * purchase leaves Idle for Asking or Answering, goes through Delivering if bought, and is back at
 * Idle before the listener hears how it ended, so the listener may start another from its
 * callback. Initialize comes first: it supplies the listener, and the countdown it starts must end
 * before Tick looks at purchases.
 */
#include "game/services/local_store.h"

#include "engine/log/log.h"

namespace petloom {

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "Unknown";
}

LocalStore::LocalStore(LocalStoreSettings settings, bool canAsk) : settings_(std::move(settings)), canAsk_(canAsk) {}

void LocalStore::Initialize(std::vector<StoreProductDefinition> products, StoreListener& listener) {
  // The first call wins; its listener is kept by pointer and must outlive its use here.
  if (listener_) return;
  listener_ = &listener;
  registered_ = std::move(products);
  // Tick counts any value from zero up as running, so a delay of 0 still finishes on the next
  // Tick, not inside this call.
  initRemaining_ = settings_.initSeconds;
}

const StoreProduct* LocalStore::FindProduct(std::string_view id) const {
  for (const StoreProduct& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

const LocalStoreProduct* LocalStore::Sold(std::string_view id) const {
  for (const LocalStoreProduct& p : settings_.products)
    if (p.id == id) return &p;
  return nullptr;
}

void LocalStore::finishInitialize() {
  // A negative value means no countdown; without it, one ending on exactly 0 would run again on
  // the next Tick.
  initRemaining_ = -1.0;
  if (settings_.failInitialize) {
    listener_->OnInitializeFailed("the local store is set to fail its initialisation");
    return;
  }
  // Only what was registered and is on sale here.
  for (const StoreProductDefinition& d : registered_) {
    const LocalStoreProduct* sold = Sold(d.id);
    if (!sold) {
      engine::Log::warnf("store: product {} is not on sale in {}", d.id, LocalStoreSettings::kFile);
      continue;
    }
    // FindProduct returns pointers into this vector, which grows only here, so they stay valid
    // once the store is ready.
    products_.push_back({sold->id, sold->title, sold->gives, sold->price, sold->available});
  }
  ready_ = true;
  listener_->OnInitialized();
  // What a crash left unconfirmed comes again, as a store does.
  for (const PurchaseJournal::Row& row : PurchaseJournal::Unconfirmed()) deliver(row);
  if (settings_.deliverAgainAtStart)
    if (std::optional<PurchaseJournal::Row> last = PurchaseJournal::LatestConfirmed()) deliver(*last);
}

bool LocalStore::InitiatePurchase(std::string_view id) {
  if (!ready_ || phase_ != Phase::Idle) return false;
  const StoreProduct* p = FindProduct(id);
  if (!p || !p->availableToPurchase) return false;
  productId_ = std::string(id);
  pendingAnswer_ = settings_.answer;
  if (pendingAnswer_ == LocalStoreAnswer::Ask && !canAsk_) pendingAnswer_ = LocalStoreAnswer::Cancel;
  // Set answers wait in Answering, so the listener is not called before this method returns.
  phase_ = pendingAnswer_ == LocalStoreAnswer::Ask ? Phase::Asking : Phase::Answering;
  return true;
}

const StoreProduct* LocalStore::Dialog() const { return phase_ == Phase::Asking ? FindProduct(productId_) : nullptr; }

void LocalStore::PressBuy() {
  if (phase_ != Phase::Asking) return;
  // The row is saved before the delay starts, so a kill while delivering leaves it pending for the
  // next start.
  std::optional<PurchaseJournal::Row> row = PurchaseJournal::Open(productId_);
  if (!row) {
    fail(PurchaseFailureReason::Unknown);
    return;
  }
  paid_ = std::move(row);
  phase_ = Phase::Delivering;
  deliverRemaining_ = settings_.purchaseDelaySeconds;
}

void LocalStore::PressCancel() {
  if (phase_ != Phase::Asking) return;
  fail(PurchaseFailureReason::UserCancelled);
}

void LocalStore::fail(PurchaseFailureReason reason) {
  const std::string product = std::move(productId_);
  phase_ = Phase::Idle;
  productId_.clear();
  paid_.reset();
  if (listener_) listener_->OnPurchaseFailed(product, reason);
}

void LocalStore::deliver(const PurchaseJournal::Row& row) {
  const PurchaseProcessingResult result = listener_->ProcessPurchase({row.productId, row.transactionId});
  if (result == PurchaseProcessingResult::Complete && row.state != PurchaseJournal::State::Confirmed)
    PurchaseJournal::MarkConfirmed(row);
}

void LocalStore::ConfirmPendingPurchase(std::string_view transactionId) {
  const PurchaseJournal::Row row = PurchaseJournal::Read(transactionId);
  if (row.state == PurchaseJournal::State::Pending || row.state == PurchaseJournal::State::Granted)
    PurchaseJournal::MarkConfirmed(row);
}

void LocalStore::Tick(double dt) {
  if (initRemaining_ >= 0.0) {
    initRemaining_ -= dt;
    if (initRemaining_ <= 0.0) finishInitialize();
    return;
  }
  switch (phase_) {
    case Phase::Idle:
    case Phase::Asking:
      break;
    case Phase::Answering:
      if (pendingAnswer_ == LocalStoreAnswer::Buy) {
        // PressBuy refuses any phase but Asking; it moves on within this call, so no dialog is
        // seen.
        phase_ = Phase::Asking;
        PressBuy();
      } else {
        fail(pendingAnswer_ == LocalStoreAnswer::Fail ? PurchaseFailureReason::PaymentDeclined
                                                      : PurchaseFailureReason::UserCancelled);
      }
      break;
    case Phase::Delivering:
      deliverRemaining_ -= dt;
      // With a delay of 0.05 and frames of 0.02, first 0.03 and then 0.01 remain, and the third
      // Tick delivers.
      if (deliverRemaining_ > 0.0) break;
      {
        // Copied because the reset below destroys the stored row before deliver uses it.
        const PurchaseJournal::Row row = *paid_;
        phase_ = Phase::Idle;
        productId_.clear();
        paid_.reset();
        deliver(row);
      }
      break;
  }
}

}  // namespace petloom
