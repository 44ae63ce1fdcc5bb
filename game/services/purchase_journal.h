#pragma once
// The local store's transaction journal, in the preference database. Each purchase
// is one row with a transaction id ("local-<n>", n counting from 1) and moves
//   pending   (the player paid; nothing granted yet)
//   granted   (the grant is saved; the store has not been told yet)
//   confirmed (the store is done with it).
// Keys: "STORE_TX_NEXT" (the next n), "STORE_TX_PRODUCT_<n>" (the product identifier,
// text) and "STORE_TX_STATE_<n>" (1, 2, 3). Opening (the product, the state and the next
// n, in one transaction) and granting are durable writes (against a power cut too); the
// confirmation survives a kill, and if a power cut takes
// it the row reads granted and the next start confirms it again. The
// step to granted is made by the grant itself, in the same transaction as what it
// grants (GrantedWrite), so a row is granted exactly when its grant is stored.
// A row whose state or product does not read is damaged: reported once with its key
// and never granted.
// The journal holds at most kMaxRows rows: a stored next n beyond kMaxRows + 1 (or
// below 1) is damaged (one warning), and then every row up to kMaxRows is read, so a
// start never reads more rows than that and never counts past the integers.
// Opening never reuses a row that holds a state: it takes the first free n from the
// stored next n on (from 1 when that is damaged), so a next n that went back does not
// overwrite an earlier purchase. With no free row left a purchase does not go ahead.
// The local store opens and confirms rows; the purchase manager reads them and marks
// them granted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/prefs.h"
#include "game/data/pref_key.h"

namespace petloom {

class PurchaseJournal {
 public:
  static constexpr std::string_view NEXT_KEY = "STORE_TX_NEXT";
  static constexpr std::string_view PRODUCT_KEY = "STORE_TX_PRODUCT_";
  static constexpr std::string_view STATE_KEY = "STORE_TX_STATE_";
  static constexpr std::string_view ID_PREFIX = "local-";
  static constexpr int kMaxRows = 1000;

  enum class State { None = 0, Pending = 1, Granted = 2, Confirmed = 3, Damaged = -1 };
  static std::string_view StateName(State s);

  struct Row {
    int number = 0;
    std::string transactionId;
    std::string productId;
    State state = State::None;
  };

  // A new pending row for `productId`; none when the store could not make it durable
  // (the purchase then does not go ahead).
  static std::optional<Row> Open(std::string_view productId);
  // The row of a transaction id; state None when there is none, Damaged when it does not read.
  static Row Read(std::string_view transactionId);
  // Rows not yet confirmed (pending or granted), oldest first; damaged rows are reported and left out.
  static std::vector<Row> Unconfirmed();
  // The newest confirmed row, if any.
  static std::optional<Row> LatestConfirmed();
  static bool MarkConfirmed(const Row& row);

  // The write that moves `row` to granted, for the grant's own durable transaction.
  struct GrantedMark {
    PrefKey key;
    int value;
    engine::Prefs::IntWrite write() const { return {key.view(), value}; }
  };
  static GrantedMark GrantedWrite(const Row& row);

  static std::string TransactionId(int number);
  // n of "local-<n>"; none for any other text.
  static std::optional<int> Number(std::string_view transactionId);

 private:
  static Row ReadNumber(int number);
};

}  // namespace petloom
