#include "tools/kill_test_game.h"

#include "tools/kill_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/backend/sqlite_inspect.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/data/current_badge_data.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/simple_save.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"
#include "game/services/iap_manager.h"
#include "game/services/purchase_grants.h"
#include "game/services/purchase_journal.h"
#include "game/services/store_services_setup.h"
#include "game/services/store_settings.h"

namespace petloom::killtest {
namespace fs = std::filesystem;
namespace {

using State = PurchaseJournal::State;
using PM = PreferencesManager;

constexpr const char* kPrefsFile = "prefs.sqlite";
// A purchase round is killed this long at most after its buyer is ready: past the
// grant's durable writes, the pet file and the confirmation on this machine.
constexpr int kBuyWindowUs = 30000;
// The last run, not killed, plays this many levels (its store confirms what is left).
constexpr int kLastRunLevels = 1;
constexpr int kProducts = 2;  // index 0 removes adverts, 1 is the monster pack

// ---------------------------------------------------------------- the content copy

// <to> mirrors <from> with links, except config/store.json: a copy whose store is ready
// at once and delivers the newest confirmed purchase again at every start.
bool mirrorContent(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::remove_all(to, ec);
  fs::create_directories(to / "config", ec);
  if (ec) return false;
  for (const auto& e : fs::directory_iterator(from, ec)) {
    if (e.path().filename() == "config") continue;
    fs::create_symlink(fs::absolute(e.path()), to / e.path().filename(), ec);
    if (ec) return false;
  }
  for (const auto& e : fs::directory_iterator(from / "config", ec)) {
    if (e.path().filename() == "store.json") continue;
    fs::create_symlink(fs::absolute(e.path()), to / "config" / e.path().filename(), ec);
    if (ec) return false;
  }
  auto store = engine::readJsonFile(from / LocalStoreSettings::kFile);
  if (!store || !store->is_object()) return false;
  (*store)["initSeconds"] = 0.0;
  (*store)["purchaseDelaySeconds"] = 0.0;
  (*store)["deliverAgainAtStart"] = true;
  return engine::writeJsonFile(to / LocalStoreSettings::kFile, *store);
}

// ---------------------------------------------------------------- what a run traced

struct Traced {
  std::vector<int> coin;                      // every traced value of the money, in order
  std::vector<std::pair<int, int>> txStates;  // (row, state) of every traced journal write
};

Traced readTrace(const fs::path& file) {
  Traced t;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return t;
  const std::string txKey(PurchaseJournal::STATE_KEY);
  char* buf = nullptr;
  size_t cap = 0;
  ssize_t len;
  while ((len = ::getline(&buf, &cap, f)) > 0) {
    const std::string_view line(buf, static_cast<size_t>(len));
    if (line.find("\"kind\":\"pref\"") == std::string_view::npos) continue;
    // The last line of a killed run may be cut short: it is not read.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("key") || !j["key"].is_string() || !j.contains("value")) continue;
    const std::string key = j["key"];
    if (!j["value"].is_number_integer()) continue;
    const int value = j["value"];
    if (key == PM::COIN_KEY_PREF) t.coin.push_back(value);
    else if (key.rfind(txKey, 0) == 0) t.txStates.emplace_back(std::atoi(key.c_str() + txKey.size()), value);
  }
  std::free(buf);
  std::fclose(f);
  return t;
}

// ---------------------------------------------------------------- what the folder holds

struct Snapshot {
  std::vector<std::pair<std::string, std::string>> failed;  // (kind, detail)
  int recovered = 0;  // save files the loader read from their .bak
  int strayTemps = 0;
  int cutOutboxLines = 0;  // outboxes whose last line the kill cut short
  int level = 0, coin = 0;
  std::map<int, int> petLevels;
  std::map<int, PurchaseJournal::Row> rows;
  bool adsRemoved = false;
  int packValues = 0;  // of the pack's five lasting values, how many are stored
  bool packPet = false;
};

constexpr int kPackValues = 5;

// A save file read with the game's loader for its folder; false with the reason when
// it does not load. `recovered` counts a file read from its .bak.
bool loadsCleanly(const fs::path& file, const std::string& folder, Snapshot& s, int* petLevel) {
  engine::LogCapture log;
  const std::string name = file.filename().string();
  bool loaded = false;
  if (folder == PetSO::PET_DICTIONARY_NAME) {
    auto pet = SimpleSave::TryLoadData<CurrentPetData>(name, folder);
    loaded = pet.has_value();
    if (pet && petLevel) *petLevel = pet->currentLevelPet;
  } else if (folder == BADGES && name == BADGES) {
    loaded = SimpleSave::TryLoadData<CurrentBadgeData>(name, folder).has_value();
  } else if (name.ends_with(".jsonl")) {
    // An outbox of events, one JSON line each: a last line cut short by the kill is cut
    // off by the game when it next opens the file; every whole line must read.
    const auto text = engine::files::readAll(file);
    loaded = text.has_value();
    size_t at = 0;
    while (loaded && at < text->size()) {
      const size_t end = text->find('\n', at);
      if (end == std::string::npos) {
        ++s.cutOutboxLines;
        break;
      }
      const auto j = nlohmann::json::parse(std::string_view(*text).substr(at, end - at), nullptr, false);
      loaded = !j.is_discarded() && j.is_object();
      at = end + 1;
    }
  } else {
    // Any other JSON the game keeps: it must at least read as JSON.
    loaded = engine::readJsonFile(file).has_value();
  }
  const auto warnings = log.warnings();
  const auto errors = log.errors();
  // The loader says what was damaged, then that it read the previous copy.
  bool fromBackup = false;
  for (const auto& w : warnings) fromBackup = fromBackup || w.find("loaded the previous copy") != std::string::npos;
  if (loaded && fromBackup) ++s.recovered;
  if (!loaded || !errors.empty() || (!warnings.empty() && !fromBackup)) {
    const std::string why = !errors.empty() ? errors[0] : !warnings.empty() ? warnings[0] : "does not load";
    s.failed.emplace_back("save_unreadable", file.string() + ": " + why);
    return false;
  }
  return true;
}

bool isBesideFile(const std::string& name) {
  return name.ends_with(".bak") || name.find(".corrupt-") != std::string::npos || name.find(".tmp-") != std::string::npos;
}

Snapshot readFolder(const fs::path& data) {
  Snapshot s;
  engine::files::setDataDir(data);
  const engine::StoreInspection store = engine::inspectStoreFile(data / kPrefsFile);
  if (!store.intact() && store.why != "no file")
    s.failed.emplace_back("prefs_integrity", store.integrity + " " + store.why + " damaged rows " +
                                                 std::to_string(store.damagedRows));
  // The stored values, read through the game's own readers.
  engine::MemoryPrefs prefs;
  for (const auto& [key, value] : store.rows) prefs.seed(key, value);
  engine::setPrefs(&prefs);

  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    const fs::path rel = fs::relative(it->path(), data, ec);
    if (rel.begin() != rel.end() && rel.begin()->string().rfind(kPrefsFile, 0) == 0) continue;
    if (name == "petloom.lock" || isBesideFile(name)) {
      s.strayTemps += name.find(".tmp-") != std::string::npos;
      continue;
    }
    const std::string folder = rel.has_parent_path() ? rel.parent_path().string() : std::string();
    int level = -1;
    const bool isPet = folder == PetSO::PET_DICTIONARY_NAME && name.rfind(PetSO::PET_FILE_NAME, 0) == 0;
    if (loadsCleanly(it->path(), folder, s, isPet ? &level : nullptr) && isPet)
      s.petLevels[std::atoi(name.c_str() + PetSO::PET_FILE_NAME.size())] = level;
  }

  {
    engine::LogCapture log;
    s.level = PM::Level();
    s.coin = PM::Coin();
    const int next = prefs.getInt(PurchaseJournal::NEXT_KEY, 1);
    for (int n = 1; n < next; ++n) s.rows[n] = PurchaseJournal::Read(PurchaseJournal::TransactionId(n));
    s.adsRemoved = PM::IsAdsRemoved();
    s.packValues = !PM::HasIAP();
    for (int item : MonsterPack::ITEMS) s.packValues += PM::IsSkinCollected(item) + !PM::IsSkinLocking(item);
    if (!log.warnings().empty() || !log.errors().empty())
      s.failed.emplace_back("prefs_integrity",
                            "reading logged: " + (log.errors().empty() ? log.warnings() : log.errors()).front());
  }
  auto pet = SimpleSave::TryLoadData<CurrentPetData>(std::string(PetSO::PET_FILE_NAME) + std::to_string(MonsterPack::PET_ID),
                                                     PetSO::PET_DICTIONARY_NAME);
  s.packPet = pet && pet->isPetUnlock;
  engine::setPrefs(nullptr);
  return s;
}

// ---------------------------------------------------------------- the checks

struct Tally {
  int kills = 0, failedChecks = 0, purchaseRounds = 0, endedEarly = 0, recovered = 0, strayTemps = 0, cutLines = 0;
  std::map<std::string, int> kinds;
  int boughtAt[4] = {0, 0, 0, 0};  // purchase kills by what the row was after it: none, pending, granted, confirmed
  void fail(int round, const std::string& kind, const std::string& detail) {
    ++failedChecks;
    ++kinds[kind];
    if (kinds[kind] <= 5) std::fprintf(stderr, "round %d: %s: %s\n", round, kind.c_str(), detail.c_str());
  }
};

// The identifiers of product 0 and 1, as the purchase service names them.
const std::string& productId(int index) {
  static const std::array<std::string, kProducts> ids = [] {
    const IAPManager names;
    return std::array<std::string, kProducts>{names.Remove_ads, names.Monster_pack};
  }();
  return ids[static_cast<size_t>(index)];
}

// Compares what the folder holds now with what it held before the round and what the
// round traced.
void compare(int round, const Snapshot& before, const Snapshot& now, const Traced& traced, bool last, Tally& t) {
  for (const auto& [kind, detail] : now.failed) t.fail(round, kind, detail);
  if (now.level < before.level)
    t.fail(round, "level_back", std::to_string(before.level) + " -> " + std::to_string(now.level));
  for (const auto& [id, level] : before.petLevels) {
    auto it = now.petLevels.find(id);
    const int after = it == now.petLevels.end() ? -1 : it->second;
    if (after < level)
      t.fail(round, "pet_level_lost", "pet " + std::to_string(id) + ": " + std::to_string(level) + " -> " +
                                          (after < 0 ? std::string("no file") : std::to_string(after)));
  }

  // Money: the last traced value, or the one before it when the kill caught its write.
  const int lastTraced = traced.coin.empty() ? before.coin : traced.coin.back();
  const int beforeLast = traced.coin.size() < 2 ? before.coin : traced.coin[traced.coin.size() - 2];
  if (now.coin != lastTraced && !(!traced.coin.empty() && now.coin == beforeLast)) {
    t.fail(round, now.coin < lastTraced ? "money_fell" : "money_untraced",
           "stored " + std::to_string(now.coin) + ", last traced " + std::to_string(lastTraced) + " (before it " +
               std::to_string(beforeLast) + ")");
  }

  // Purchases.
  for (const auto& [n, row] : before.rows) {
    auto it = now.rows.find(n);
    if (it == now.rows.end()) {
      t.fail(round, "purchase_lost", "row " + std::to_string(n) + " is gone");
    } else if (static_cast<int>(it->second.state) < static_cast<int>(row.state)) {
      t.fail(round, "purchase_lost", "row " + std::to_string(n) + " went from " +
                                         std::string(PurchaseJournal::StateName(row.state)) + " to " +
                                         std::string(PurchaseJournal::StateName(it->second.state)));
    }
  }
  for (const auto& [n, state] : traced.txStates) {
    auto it = before.rows.find(n);
    if (state == static_cast<int>(State::Granted) && it != before.rows.end() &&
        static_cast<int>(it->second.state) >= static_cast<int>(State::Granted))
      t.fail(round, "granted_twice", "row " + std::to_string(n) + " was marked granted again");
  }
  int granted[kProducts] = {0, 0}, confirmed[kProducts] = {0, 0};
  for (const auto& [n, row] : now.rows) {
    if (row.state == State::Damaged || row.state == State::None) {
      t.fail(round, "journal_damaged", "row " + std::to_string(n) + " reads " +
                                           std::string(PurchaseJournal::StateName(row.state)));
      continue;
    }
    const int p = row.productId == productId(0) ? 0 : row.productId == productId(1) ? 1 : -1;
    if (p < 0) {
      t.fail(round, "journal_damaged", "row " + std::to_string(n) + " sells '" + row.productId + "'");
      continue;
    }
    if (last && row.state != State::Confirmed)
      t.fail(round, "purchase_lost", "row " + std::to_string(n) + " is still " +
                                         std::string(PurchaseJournal::StateName(row.state)) + " after a whole run");
    granted[p] += row.state == State::Granted || row.state == State::Confirmed;
    confirmed[p] += row.state == State::Confirmed;
  }
  for (int p = 0; p < kProducts; ++p)
    if (granted[p] > 1) t.fail(round, "granted_twice", productId(p) + " has " + std::to_string(granted[p]) + " grants");
  if (granted[0] > 0 && !now.adsRemoved) t.fail(round, "grant_torn", "adverts paid for but not removed");
  if (granted[0] == 0 && now.adsRemoved) t.fail(round, "grant_torn", "adverts removed without a granted row");
  if (granted[1] > 0 && now.packValues != kPackValues)
    t.fail(round, "grant_torn", "pack granted with " + std::to_string(now.packValues) + " of its values");
  if (granted[1] == 0 && now.packValues == kPackValues)
    t.fail(round, "grant_torn", "pack values stored without a granted row");
  if (confirmed[1] > 0 && !now.packPet) t.fail(round, "grant_torn", "pack confirmed without its pet");
}

// The product a purchase round buys: one never paid for, or -1 when both are.
int productToBuy(const Snapshot& s) {
  for (int p = kProducts - 1; p >= 0; --p) {
    bool paid = false;
    for (const auto& [n, row] : s.rows) paid = paid || row.productId == productId(p);
    if (!paid) return p;
  }
  return -1;
}

// ---------------------------------------------------------------- the children

using Clock = std::chrono::steady_clock;

// The real binary on the data folder; its output goes to `log`.
pid_t startGame(const GameKillOptions& o, const fs::path& assets, const fs::path& data, const fs::path& trace,
                const fs::path& log, unsigned long long seed, int levels) {
  const std::string seedText = std::to_string(seed), levelText = std::to_string(levels);
  const std::string bin = o.binary.string(), dataText = data.string(), traceText = trace.string(),
                    assetsText = assets.string();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int null = ::open("/dev/null", O_WRONLY);
  if (out < 0 || null < 0) _exit(120);
  ::dup2(null, 1);
  ::dup2(out, 2);
  const char* argv[] = {bin.c_str(), "--headless", "--autoplay", "--levels", levelText.c_str(), "--seed",
                        seedText.c_str(), "--data-dir", dataText.c_str(), "--trace", traceText.c_str(),
                        "--assets", assetsText.c_str(), nullptr};
  ::execv(bin.c_str(), const_cast<char* const*>(argv));
  _exit(127);
}

// A buyer on the data folder: the main scene headless with a store that buys at once;
// it says "ready" once the store is, buys product `p` and plays on until killed.
[[noreturn]] void runBuyer(const fs::path& data, const fs::path& trace, int p, int out) {
  ChildGame game(data);
  engine::Trace::open(trace);
  engine::Runtime rt(game.options);
  LocalStoreSettings settings = BuyAtOnceStoreSettings();
  IAPManager& iap = BuildStoreServices(rt.engine().world(), {&settings, false});
  if (!rt.engine().scenes().loadScene("GameplayScene")) _exit(5);
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 600 && !iap.IsInitialized(); ++i) rt.engine().frame(dt);
  if (!iap.IsInitialized()) _exit(6);
  TellParent(out, "ready\n");
  iap.BuyProductID(p, [] {});
  for (;;) rt.engine().frame(dt);
}

// Kills `pid` (if it still runs) and reaps it; true when SIGKILL is what ended it.
bool killAndReap(pid_t pid, int& status) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string tail(const fs::path& file) {
  auto text = engine::files::readAll(file);
  if (!text) return "";
  return text->size() > 600 ? text->substr(text->size() - 600) : *text;
}

}  // namespace

int runGameKillTest(const GameKillOptions& o) {
  std::error_code ec;
  const fs::path data = o.dir / "data", trace = o.dir / "trace.jsonl", log = o.dir / "stderr.txt",
                 assets = o.dir / "assets";
  const fs::path shipped = o.assets.empty() ? fs::path(engine::assetsDir()) : o.assets;
  if (!fs::is_regular_file(o.binary, ec)) {
    std::fprintf(stderr, "no game binary at '%s'\n", o.binary.c_str());
    return 2;
  }
  if (!mirrorContent(shipped, assets)) {
    std::fprintf(stderr, "cannot copy the content of '%s' to '%s'\n", shipped.c_str(), assets.c_str());
    return 2;
  }
  fs::create_directories(data, ec);  // a folder left by an earlier run is played on

  std::mt19937_64 rng(o.seed);
  std::uniform_int_distribution<int> gameDelay(0, o.maxDelayUs), buyDelay(0, kBuyWindowUs);
  std::uniform_int_distribution<int> share(1, std::max(1, o.buyEvery));
  Tally t;
  Snapshot before = readFolder(data);
  const auto t0 = Clock::now();
  for (int round = 0; round <= o.kills; ++round) {
    const bool last = round == o.kills;
    const int product = productToBuy(before);
    const bool buying = !last && round > 0 && product >= 0 && o.buyEvery > 0 && share(rng) == 1;
    fs::remove(trace, ec);
    int status = 0;
    bool killed = false;
    if (buying) {
      ++t.purchaseRounds;
      int fds[2];
      if (::pipe(fds) != 0) return 2;
      const pid_t pid = ::fork();
      if (pid < 0) return 2;
      if (pid == 0) {
        ::close(fds[0]);
        runBuyer(data, trace, product, fds[1]);
      }
      ::close(fds[1]);
      char buf[16];
      const bool ready = ::read(fds[0], buf, sizeof buf) > 0;
      if (ready) ::usleep(static_cast<useconds_t>(buyDelay(rng)));
      killed = killAndReap(pid, status);
      ::close(fds[0]);
      if (!ready) t.fail(round, "buyer_failed", "the buyer stopped before its store was ready");
    } else {
      const pid_t pid = startGame(o, assets, data, trace, log, o.seed + static_cast<unsigned long long>(round),
                                  last ? kLastRunLevels : 100000);
      if (pid < 0) return 2;
      if (last) {
        ::waitpid(pid, &status, 0);
        // A level its bot reports stuck is a failure like any other unclean end.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
          t.fail(round, "game_failed", "the last run ended with status " + std::to_string(status) + ": " + tail(log));
      } else {
        ::usleep(static_cast<useconds_t>(gameDelay(rng)));
        killed = killAndReap(pid, status);
        if (!killed) {
          ++t.endedEarly;
          if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            t.fail(round, "game_failed", "ended by itself with status " + std::to_string(status) + ": " + tail(log));
        }
      }
    }
    t.kills += killed;
    const Snapshot now = readFolder(data);
    if (buying) {
      State bought = State::None;
      for (const auto& [n, row] : now.rows)
        if (row.productId == productId(product) && row.state != State::Damaged) bought = row.state;
      ++t.boughtAt[static_cast<int>(bought)];
    }
    compare(round, before, now, readTrace(trace), last, t);
    t.recovered += now.recovered;
    t.cutLines += now.cutOutboxLines;
    t.strayTemps = now.strayTemps;
    before = now;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("kills=%d checks_failed=%d", t.kills, t.failedChecks);
  for (const auto& [kind, n] : t.kinds) std::printf(" %s=%d", kind.c_str(), n);
  std::printf(" purchase_rounds=%d row_at_kill_none=%d row_at_kill_pending=%d row_at_kill_granted=%d "
              "row_at_kill_confirmed=%d",
              t.purchaseRounds, t.boughtAt[0], t.boughtAt[1], t.boughtAt[2], t.boughtAt[3]);
  std::printf(" ended_before_kill=%d read_from_backup=%d outbox_lines_cut=%d stray_temp_files=%d "
              "level=%d pets=%zu purchases=%zu seconds=%.1f\n",
              t.endedEarly, t.recovered, t.cutLines, t.strayTemps, before.level,
              before.petLevels.size(), before.rows.size(), seconds);
  return t.failedChecks == 0 ? 0 : 1;
}

}  // namespace petloom::killtest
