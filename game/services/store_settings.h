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
// A product's "title" and "gives" are each an object of texts by language code
//   "title": {"en": "Monster Pack", "fr": "Pack de monstres", ...}
// holding English ("en") and every language the game shows (engine::Language); a
// plain text is English only. A language missing or not a text reads English: one
// warning per field names the languages. A field without English falls back to the
// identifier (title) or nothing (gives).
// Any problem is reported with the file and the field; a product list that does not
// read leaves the store with no products (purchases then never start).
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/language.h"
#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

struct LocalStoreProduct {
  // Languages with texts of their own: every engine::Language before Other (English).
  static constexpr std::size_t kTranslated = static_cast<std::size_t>(engine::Language::Other);

  std::string id;
  std::string title;  // English
  std::string gives;  // English
  std::string price;
  bool available = true;
  // By engine::Language; an empty text reads English.
  std::array<std::string, kTranslated> titles{};
  std::array<std::string, kTranslated> givesIn{};

  // In `language`, English when it has none.
  const std::string& Title(engine::Language language) const;
  const std::string& Gives(engine::Language language) const;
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
