#pragma once
// Our own store: there is no platform store on our platforms, so a purchase is a
// confirmation dialog drawn in the game (the product's title, what it gives, its
// price; Buy or Cancel), answered as its settings say (store_settings.h), with every
// purchase kept in the transaction journal (purchase_journal.h).
//
//   Initialize: ready after initSeconds of real time (or failed, if so set); then the
//     purchases the journal holds unconfirmed are delivered again, oldest first, and
//     with deliverAgainAtStart the newest confirmed one as well.
//   InitiatePurchase: one purchase at a time; the dialog opens (or the set answer is
//     taken on the next Tick). Buy opens a pending journal row and, after
//     purchaseDelaySeconds, delivers it; an answer of Complete confirms the row, Pending
//     leaves it for the next start. Cancel or a declined payment fails the purchase.
//   A second Buy or Cancel press while the purchase is under way is ignored, so one
//   purchase is paid once.
// Everything happens in Tick(), PressBuy() and PressCancel(), on the caller's thread,
// never inside InitiatePurchase.
#include <optional>
#include <string>

#include "game/services/purchase_journal.h"
#include "game/services/store_service.h"
#include "game/services/store_settings.h"

namespace petloom {

class LocalStore final : public StoreService {
 public:
  // `canAsk` false (headless): nobody can answer the dialog, so it never opens and an
  // ask is answered Cancel.
  LocalStore(LocalStoreSettings settings, bool canAsk);

  void Initialize(std::vector<StoreProductDefinition> products, StoreListener& listener) override;
  const StoreProduct* FindProduct(std::string_view id) const override;
  const std::vector<StoreProduct>& Products() const override { return products_; }
  bool InitiatePurchase(std::string_view id) override;
  void ConfirmPendingPurchase(std::string_view transactionId) override;

  void Tick(double unscaledSeconds);
  void PressBuy();
  void PressCancel();

  // The product the dialog asks about; null while no dialog is open.
  const StoreProduct* Dialog() const;
  // A purchase is under way (asked, or paid and not yet delivered).
  bool Busy() const { return phase_ != Phase::Idle; }
  bool Ready() const { return ready_; }
  const LocalStoreSettings& settings() const { return settings_; }
  // What the settings say of a product on sale here (its texts in every language); null
  // for any other.
  const LocalStoreProduct* Sold(std::string_view id) const;

 private:
  enum class Phase { Idle, Asking, Answering, Delivering };
  void deliver(const PurchaseJournal::Row& row);
  void fail(PurchaseFailureReason reason);
  void finishInitialize();

  LocalStoreSettings settings_;
  bool canAsk_;
  StoreListener* listener_ = nullptr;
  std::vector<StoreProductDefinition> registered_;
  std::vector<StoreProduct> products_;
  double initRemaining_ = -1.0;
  bool ready_ = false;

  Phase phase_ = Phase::Idle;
  std::string productId_;           // of the purchase under way
  LocalStoreAnswer pendingAnswer_ = LocalStoreAnswer::Ask;
  double deliverRemaining_ = 0.0;
  std::optional<PurchaseJournal::Row> paid_;
};

}  // namespace petloom
