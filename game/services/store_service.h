#pragma once
// The store-purchase service the game sells through: products registered by
// identifier, initialised asynchronously, purchases started by identifier and answered
// through a listener, and a transaction confirmed once its grant is saved.
//
// Contract:
//   Initialize(products, listener): once. Later, on the main thread, exactly one of
//     OnInitialized / OnInitializeFailed. After OnInitialized the store may deliver
//     purchases left unconfirmed by an earlier run (ProcessPurchase again).
//   InitiatePurchase(id): after initialisation, for a product that exists and is
//     available; false when it did not start. A started purchase ends in exactly one
//     ProcessPurchase or OnPurchaseFailed, on the main thread, never inside the call.
//   ProcessPurchase answers Complete (the grant is saved: the store may forget the
//     transaction) or Pending (keep it and deliver it again at the next start).
//   ConfirmPendingPurchase(transactionId) completes a transaction answered Pending.
// Listener calls never arrive during another listener call.
#include <string>
#include <string_view>
#include <vector>

namespace petloom {

enum class StoreProductType { Consumable, NonConsumable };

struct StoreProductDefinition {
  std::string id;
  StoreProductType type = StoreProductType::Consumable;
};

// What the store says about one product.
struct StoreProduct {
  std::string id;
  std::string title;           // shown in the purchase dialog
  std::string description;     // what the purchase gives
  std::string localizedPrice;  // the price as the player's store writes it ("$2.99")
  bool availableToPurchase = false;
};

enum class PurchaseFailureReason { PurchasingUnavailable, ProductUnavailable, UserCancelled, PaymentDeclined, Unknown };
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

enum class PurchaseProcessingResult { Complete, Pending };

// One delivered purchase: the product the store charged for and its transaction.
struct PurchaseEventArgs {
  std::string productId;
  std::string transactionId;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(std::string_view error) = 0;
  virtual void OnPurchaseFailed(std::string_view productId, PurchaseFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
};

class StoreService {
 public:
  virtual ~StoreService() = default;
  virtual void Initialize(std::vector<StoreProductDefinition> products, StoreListener& listener) = 0;
  // The product record, or null when the store does not know the identifier (or is not initialised).
  virtual const StoreProduct* FindProduct(std::string_view id) const = 0;
  virtual const std::vector<StoreProduct>& Products() const = 0;
  virtual bool InitiatePurchase(std::string_view id) = 0;
  virtual void ConfirmPendingPurchase(std::string_view transactionId) = 0;
};

}  // namespace petloom
