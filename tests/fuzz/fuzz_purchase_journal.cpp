// The purchase journal's rows of any content (a memory preference store seeded from
// the input), taken through a start of the local store and the purchase service as a
// launch does, then one purchase, then a second start. A row is granted at most once,
// never when it is damaged or of a product nobody sells, the purchase made is granted
// once, and the second start grants nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/data/pref_key.h"
#include "game/services/iap_manager.h"
#include "game/services/local_store.h"
#include "game/services/purchase_journal.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
using Journal = PurchaseJournal;

namespace {

constexpr const char* kNoAds = "game.corvane.petloom.removeads";
constexpr const char* kPack = "game.corvane.petloom.monsterpack";

// Every journal mark a grant stored, by key, across both starts of one input.
std::set<std::string> g_marked;
int g_grantsOfUnknown = 0;

PurchaseGrant CountingGrant() {
  PurchaseGrant g;
  g.store = [](const Journal::GrantedMark& mark) {
    if (!g_marked.insert(std::string(mark.key.view())).second) __builtin_trap();  // granted twice
    const engine::Prefs::IntWrite w[] = {mark.write()};
    return engine::prefs().setIntsDurable(w);
  };
  return g;
}

struct Launch {
  LocalStore store;
  IAPManager iap;
  explicit Launch(bool deliverAgain)
      : store(
            [&] {
              LocalStoreSettings s;
              s.products = {{kNoAds, "No Adverts", "no adverts", "$2.99"},
                            {kPack, "Monster Pack", "a pet", "$4.99"}};
              s.initSeconds = 0.0f;
              s.answer = LocalStoreAnswer::Buy;
              s.deliverAgainAtStart = deliverAgain;
              return s;
            }(),
            false) {
    iap.Connect(store);
    iap.SetGrant(kNoAds, CountingGrant());
    iap.SetGrant(kPack, CountingGrant());
    iap.InitializePurchasing();
    store.Tick(0.0);
  }
};

std::string ProductText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return kNoAds;
    case 1: return kPack;
    case 2: return "";
    default: return in.ConsumeRandomLengthString(40);
  }
}

// Row numbers seeded by this input.
std::set<int> g_rows;

int RowNumber(FuzzedDataProvider& in) {
  const int n = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-1, 12)
                : in.ConsumeBool() ? Journal::kMaxRows - in.ConsumeIntegralInRange<int>(-2, 3)
                                   : in.ConsumeIntegral<int>();
  g_rows.insert(n);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  engine::MemoryPrefs prefs;
  engine::setPrefs(&prefs);
  g_marked.clear();
  g_rows.clear();
  const bool deliverAgain = in.ConsumeBool();
  const bool buyPack = in.ConsumeBool();
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
      case 0:
        if (in.ConsumeBool()) prefs.seed(Journal::NEXT_KEY, in.ConsumeBool() ? RowNumber(in) : in.ConsumeIntegral<int>());
        else prefs.seed(Journal::NEXT_KEY, in.ConsumeRandomLengthString(12));
        break;
      case 1: {
        const PrefKey key(Journal::STATE_KEY, RowNumber(in));
        if (in.ConsumeBool()) prefs.seed(key.view(), in.ConsumeIntegralInRange<int>(-1, 4));
        else if (in.ConsumeBool()) prefs.seed(key.view(), in.ConsumeIntegral<int>());
        else prefs.seed(key.view(), in.ConsumeRandomLengthString(8));
        break;
      }
      default: {
        const PrefKey key(Journal::PRODUCT_KEY, RowNumber(in));
        if (in.ConsumeBool()) prefs.seed(key.view(), ProductText(in));
        else prefs.seed(key.view(), in.ConsumeIntegral<int>());
      }
    }
  }
  // Rows a grant may take: pending rows of a product on sale, within the journal.
  std::map<std::string, int> grantable;
  for (int n : g_rows) {
    const Journal::Row r = Journal::Read(Journal::TransactionId(n));
    if (n >= 1 && n <= Journal::kMaxRows && r.state == Journal::State::Pending &&
        (r.productId == kNoAds || r.productId == kPack))
      grantable.emplace(std::string(PrefKey(Journal::STATE_KEY, n).view()), n);
  }
  // Whether a new purchase finds a free row: one from the stored next number on.
  // A start reads the rows below `from`: the stored next number, every row when it is damaged.
  const int stored = prefs.getInt(Journal::NEXT_KEY, 1);
  const bool damaged = stored < 1 || stored > Journal::kMaxRows + 1;
  const int from = damaged ? Journal::kMaxRows + 1 : stored;
  const int openFrom = damaged ? 1 : stored;
  int usedFrom = 0;
  for (int n : g_rows)
    if (n >= openFrom && n <= Journal::kMaxRows && prefs.hasKey(PrefKey(Journal::STATE_KEY, n).view())) ++usedFrom;
  const bool rowFree = usedFrom < Journal::kMaxRows + 1 - openFrom;

  {
    Launch first(deliverAgain);
    // A start grants the pending rows of products on sale below the stored next number.
    for (const std::string& key : g_marked) {
      const auto it = grantable.find(key);
      if (it == grantable.end() || it->second >= from) __builtin_trap();
    }
    const std::size_t before = g_marked.size();
    first.iap.BuyProductID(buyPack ? 1 : 0, nullptr);
    first.store.Tick(0.0);  // the set answer: Buy
    first.store.Tick(0.0);  // delivered
    if (first.store.Busy()) __builtin_trap();
    // The purchase is granted once when a row was free, else it does not go ahead.
    if (g_marked.size() != before + (rowFree ? 1 : 0)) __builtin_trap();
  }
  const std::set<std::string> afterFirst = g_marked;
  {
    // Only rows the first start could not reach (beyond a next number that went back) remain.
    Launch second(deliverAgain);
    for (const std::string& key : g_marked) {
      if (afterFirst.count(key)) continue;
      const auto it = grantable.find(key);
      if (it == grantable.end() || it->second < from) __builtin_trap();
    }
    fuzz::keep(Journal::Unconfirmed().size(), Journal::LatestConfirmed().has_value());
  }
  engine::setPrefs(nullptr);
  return 0;
}
