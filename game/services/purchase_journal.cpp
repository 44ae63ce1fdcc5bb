#include "game/services/purchase_journal.h"

#include <charconv>

#include "engine/log/log.h"
#include "engine/storage/save_refusals.h"

namespace petloom {

namespace {

using State = PurchaseJournal::State;

// The stored next n when the journal can hold it (1 .. kMaxRows + 1); none, reported
// once, when it is damaged.
std::optional<int> StoredNext() {
  const int stored = engine::prefs().getInt(PurchaseJournal::NEXT_KEY, 1);
  if (stored >= 1 && stored <= PurchaseJournal::kMaxRows + 1) return stored;
  if (engine::prefs().reportOnce(PurchaseJournal::NEXT_KEY, static_cast<std::uint64_t>(static_cast<std::uint32_t>(stored))))
    engine::Log::warnf("store: the journal's next transaction number {} is damaged; rows 1 to {} are read", stored,
                       PurchaseJournal::kMaxRows);
  return std::nullopt;
}

// One past the last row to read: with a damaged next n, every row the journal can hold.
int NextNumber() { return StoredNext().value_or(PurchaseJournal::kMaxRows + 1); }

bool RowUsed(int n) { return engine::prefs().hasKey(PrefKey(PurchaseJournal::STATE_KEY, n).view()); }

}  // namespace

std::string_view PurchaseJournal::StateName(State s) {
  switch (s) {
    case State::None: return "none";
    case State::Pending: return "pending";
    case State::Granted: return "granted";
    case State::Confirmed: return "confirmed";
    case State::Damaged: return "damaged";
  }
  return "damaged";
}

std::string PurchaseJournal::TransactionId(int number) { return std::string(ID_PREFIX) + std::to_string(number); }

std::optional<int> PurchaseJournal::Number(std::string_view id) {
  if (id.size() <= ID_PREFIX.size() || id.substr(0, ID_PREFIX.size()) != ID_PREFIX) return std::nullopt;
  const std::string_view digits = id.substr(ID_PREFIX.size());
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || digits[0] == '0') return std::nullopt;
  return n;
}

std::optional<PurchaseJournal::Row> PurchaseJournal::Open(std::string_view productId) {
  // From the stored next n, or from the first row when it is damaged.
  int n = StoredNext().value_or(1);
  while (n <= kMaxRows && RowUsed(n)) ++n;
  if (n > kMaxRows) {
    engine::Log::warnf("store: the journal has no free row left; the purchase of {} does not go ahead", productId);
    return std::nullopt;
  }
  // One transaction: after a kill or a power cut the row is either not there at all or
  // pending with its product.
  const PrefKey product(PRODUCT_KEY, n);
  const PrefKey state(STATE_KEY, n);
  const engine::Prefs::Write writes[] = {
      {product.view(), productId}, {NEXT_KEY, n + 1}, {state.view(), static_cast<int>(State::Pending)}};
  if (!engine::prefs().setDurable(writes)) {
    engine::saving::noteUnsaved(fmt::format(
        "store: the purchase of {} could not be saved; it does not go ahead", productId));
    return std::nullopt;
  }
  return Row{n, TransactionId(n), std::string(productId), State::Pending};
}

PurchaseJournal::Row PurchaseJournal::ReadNumber(int n) {
  Row r;
  r.number = n;
  r.transactionId = TransactionId(n);
  const PrefKey stateKey(STATE_KEY, n);
  const int raw = engine::prefs().getInt(stateKey.view(), 0);
  r.productId = engine::prefs().getString(PrefKey(PRODUCT_KEY, n).view(), "");
  if (raw == 0) return r;  // never opened
  const bool known = raw == static_cast<int>(State::Pending) || raw == static_cast<int>(State::Granted) ||
                     raw == static_cast<int>(State::Confirmed);
  if (!known || r.productId.empty()) {
    if (engine::prefs().reportOnce(stateKey.view(), static_cast<std::uint64_t>(static_cast<std::uint32_t>(raw))))
      engine::Log::warnf("store: journal row {} is damaged (state {}, product \"{}\"); it is never granted",
                        r.transactionId, raw, r.productId);
    r.state = State::Damaged;
    return r;
  }
  r.state = static_cast<State>(raw);
  return r;
}

PurchaseJournal::Row PurchaseJournal::Read(std::string_view transactionId) {
  const std::optional<int> n = Number(transactionId);
  if (!n) {
    Row r;
    r.transactionId = std::string(transactionId);
    return r;
  }
  return ReadNumber(*n);
}

std::vector<PurchaseJournal::Row> PurchaseJournal::Unconfirmed() {
  std::vector<Row> out;
  const int next = NextNumber();
  for (int n = 1; n < next; ++n) {
    Row r = ReadNumber(n);
    if (r.state == State::Pending || r.state == State::Granted) out.push_back(std::move(r));
  }
  return out;
}

std::optional<PurchaseJournal::Row> PurchaseJournal::LatestConfirmed() {
  for (int n = NextNumber() - 1; n >= 1; --n) {
    Row r = ReadNumber(n);
    if (r.state == State::Confirmed) return r;
  }
  return std::nullopt;
}

bool PurchaseJournal::MarkConfirmed(const Row& row) {
  if (row.number < 1) return false;
  // Not synced against a power cut: a confirmation lost that way leaves the row granted,
  // and the next start finishes it again (harmlessly) and confirms it.
  engine::prefs().setInt(PrefKey(STATE_KEY, row.number).view(), static_cast<int>(State::Confirmed));
  return true;
}

PurchaseJournal::GrantedMark PurchaseJournal::GrantedWrite(const Row& row) {
  return GrantedMark{PrefKey(STATE_KEY, row.number), static_cast<int>(State::Granted)};
}

}  // namespace petloom
