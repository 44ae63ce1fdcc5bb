#pragma once
// The purchase service: one per process, kept across scene changes; the store's listener.
//
// Grants belong to the product, not to the purchase under way: each product
// identifier has one PurchaseGrant, registered by the scene builder, and
// ProcessPurchase grants by the identifier the store reports, once per transaction id:
//   - journal row pending: store the grant together with the row's "granted" mark (one
//     durable write), finish it, show it, answer Complete (the store confirms);
//   - row granted (a kill came before the confirmation): finish it again, answer Complete;
//   - row confirmed (a purchase delivered again): nothing granted, answer Complete;
//   - a grant that cannot be stored or finished: answer Pending, so the store delivers
//     it again at the next start;
//   - an unknown identifier, a damaged row or a row of another product: a warning, no
//     grant, Pending.
// buyComplete is what the screen that started a purchase does once it is granted
// (close the offer, hide a button); it runs only for its own product, and is dropped
// when the purchase fails, is cancelled, or does not start (store not ready, no such
// product, not on sale), so a later purchase never runs it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/services/purchase_journal.h"
#include "game/services/store_service.h"

namespace petloom {

struct PurchaseGrant {
  // Stores what the product gives together with `mark`, in one durable transaction of
  // the preference database; false when nothing was stored.
  std::function<bool(const PurchaseJournal::GrantedMark& mark)> store;
  // What lives outside that transaction (a pet's file); safe to run again. False: not done yet.
  std::function<bool()> finish;
  // The grant seen at once (live objects, analytics); once per transaction, after store.
  std::function<void()> show;
};

class IAPManager : public engine::Component, public StoreListener {
 public:
  static IAPManager* Instance() { return instance_; }

  // The product identifiers (settings). Index 0 and 1 of the numeric operations.
  std::string Remove_ads = "game.corvane.petloom.removeads";
  std::string Monster_pack = "game.corvane.petloom.monsterpack";

  // The screen's follow-up of the purchase under way, and its product.
  std::function<void()> buyComplete;

  // Once, by the builder: the store it sells through (lives as long as this object).
  void Connect(StoreService& store);
  // The grant of a product identifier; replaces an earlier one.
  void SetGrant(std::string_view productId, PurchaseGrant grant);

  void InitializePurchasing();
  bool IsInitialized() const { return initialized_; }
  void BuyProductID(std::string_view productId, std::function<void()> a_BuyCallBack);
  void BuyProductID(int id, std::function<void()> a_BuyCallBack);
  // The identifier of index 0 or 1; none for any other.
  std::optional<std::string> GetPackageID(int id) const;
  const StoreProduct* GetProduct(int id) const;
  // The localised price text of product 0 or 1; none otherwise (or before the store is ready).
  std::optional<std::string> GetPriceCountry(int packageID) const;

  void OnInitialized() override;
  void OnInitializeFailed(std::string_view error) override;
  void OnPurchaseFailed(std::string_view productId, PurchaseFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override;

  // How many grants this process has stored (once per transaction).
  int GrantsStored() const { return grantsStored_; }

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  const PurchaseGrant* grantOf(std::string_view productId) const;

  static inline IAPManager* instance_ = nullptr;
  StoreService* store_ = nullptr;
  bool initializing_ = false;
  bool initialized_ = false;
  std::string buyCompleteProduct_;
  std::vector<std::pair<std::string, PurchaseGrant>> grants_;
  int grantsStored_ = 0;
};

}  // namespace petloom
