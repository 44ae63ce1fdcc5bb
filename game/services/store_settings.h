#pragma once
// The local store's settings, read from <assets>/config/store.json: the products it
// sells (identifier, title, what it gives, price text), how long its initialisation
// takes, and how it answers a purchase, so every path of a purchase can be played:
//   "answer": "ask"    the confirmation dialog waits for Buy or Cancel (headless
//                      runs, which have no one to ask, answer Cancel);
//             "buy" / "cancel"  answered at once as if pressed;
//             "fail"   the payment is declined.
//   "purchaseDelaySeconds"  a slow store: real seconds from Buy to the delivery.
//   "failInitialize"        the store never becomes ready.
//   "deliverAgainAtStart"   at each start the newest confirmed purchase is delivered
//                           again, as a store does after a crash (the game must not
//                           grant it twice).
// Any problem is reported with the file and the field; a product list that does not
// read leaves the store with no products (purchases then never start).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

struct LocalStoreProduct {
  std::string id;
  std::string title;
  std::string gives;
  std::string price;
  bool available = true;
};

enum class LocalStoreAnswer { Ask, Buy, Cancel, Fail };

struct LocalStoreSettings {
  static constexpr const char* kFile = "config/store.json";

  std::vector<LocalStoreProduct> products;
  float initSeconds = 0.3f;
  LocalStoreAnswer answer = LocalStoreAnswer::Ask;
  float purchaseDelaySeconds = 0.0f;
  bool failInitialize = false;
  bool deliverAgainAtStart = false;

  static LocalStoreSettings FromJson(const engine::Json& root, JsonReport& report);
  static LocalStoreSettings Load(const std::filesystem::path& assets, JsonReport& report);
  // The shipped file, with a warning per problem.
  static LocalStoreSettings LoadShipped();
};

}  // namespace petloom
