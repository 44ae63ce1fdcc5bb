#pragma once
// The preference store: signed 32-bit integers and texts by key.
//
// Durability: the SQLite backend commits every write as its own transaction in WAL
// mode with synchronous=NORMAL, so a write survives a killed process but the last
// commits can be lost in a power cut. The durable writes (setIntDurable, setIntsDurable,
// setDurable) also survive a power cut when they return true: their commit syncs the
// write-ahead log before it returns (and with it every commit before it); the log is
// copied into the file later, when it grows or the store closes. Use them for whatever
// grants the player something they paid or watched for (purchases, advert rewards,
// unlocks), and only after one returns show the grant. A durable write that fails
// returns false, stores none of its keys on disk, and turns saving off with one error
// (the values stay in memory for the session).
//
// Read-only: a store whose file cannot be written (full disk, read-only file or
// folder) still reads what is stored; writes are kept for this session only and the
// store says so once, as an error naming the file. readOnly() tells the game.
//
// Replaced values: reading a key with the other type, or a damaged row, yields the
// default with one warning naming the key; the warning is not repeated while the key
// holds the same thing (reportOnce serves callers that replace a value too).
// Every write is traced as kind "pref" with its key and value, before it is stored
// (and the trace flushes the line at once), so a killed process traced all it stored.
#include <cstdint>
#include <optional>
#include <span>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
 public:
  // What a backend holds for one key.
  using Value = std::variant<int, std::string>;

  virtual ~Prefs() = default;

  int getInt(std::string_view key, int def);
  void setInt(std::string_view key, int value);
  // Like setInt, and on disk against a power cut when it returns true.
  bool setIntDurable(std::string_view key, int value);
  // Several integers that only make sense together (a reward and the mark that it was
  // paid): one transaction, so after a kill or a power cut either every one is stored
  // or none is; durable like setIntDurable when it returns true.
  struct IntWrite {
    std::string_view key;
    int value;
  };
  bool setIntsDurable(std::span<const IntWrite> writes);
  // Like setIntsDurable, for a set that holds texts as well as integers (a purchase's
  // product and its state). The texts are copied before it returns.
  struct Write {
    std::string_view key;
    std::variant<int, std::string_view> value;
  };
  bool setDurable(std::span<const Write> writes);
  std::string getString(std::string_view key, std::string_view def);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key);

  // True when writes are no longer saved (they last only as long as the process).
  virtual bool readOnly() const { return false; }

  // True the first time it is asked for `key` holding `stored` (any number that tells
  // stored values apart) since the key was last written: callers log a replaced
  // stored value only when it says so, so a value read every frame is reported once.
  bool reportOnce(std::string_view key, std::uint64_t stored);

 protected:
  // Backend access. load returns nullopt for a key never written (or a damaged row,
  // already reported); store replaces.
  virtual std::optional<Value> load(std::string_view key) = 0;
  virtual void store(std::string_view key, const Value& value) = 0;
  // Stores and makes the write survive a power cut; backends without a disk keep it
  // as store does and return true.
  virtual bool storeDurable(std::string_view key, const Value& value) {
    store(key, value);
    return true;
  }
  // Stores every write in one transaction and makes it survive a power cut; backends
  // without a disk store each and return true.
  virtual bool storeTogetherDurable(std::span<const Write> writes) {
    for (const Write& w : writes) store(w.key, ValueOf(w));
    return true;
  }
  static Value ValueOf(const Write& w);

 private:
  void forgetReport(std::string_view key);
  // Keys whose stored value was reported, with what they held then.
  std::map<std::string, std::uint64_t, std::less<>> reported_;
};

// The store game code uses. Defaults to a process-lifetime memory store;
// setPrefs(nullptr) goes back to it. The caller keeps ownership of what it sets.
Prefs& prefs();
void setPrefs(Prefs* store);

}  // namespace engine
