// Kill test of the player data: a child process saves rising values into a pet file,
// the badge file and the money preference, reporting "saved N" on a pipe after each
// complete round. The parent kills it with SIGKILL after a random delay (seeded),
// then loads everything in-process and checks that it loads without complaint, holds
// a value that was written, and is not older than the last round reported saved.
//
// --mode win aims the kills at a trainer's win instead: each child builds the main
// scene headless on an empty data folder, reports "ready", runs the win of the first
// locked trainer nest, reports "won" and plays on (the egg appears 2 s or 5 s of game
// time later) until it is killed. The kills fall from just before the win to past its
// saves (the window is measured by a first round that is not killed). After each kill
// every nest whose win is stored must have a pet record whose egg has a time (or is
// open): a win without one would hatch at once.
//
// --mode purchase aims the kills at the monster pack's grant: each child builds the main
// scene headless with a store that buys at once, reports "ready", buys the pack, reports
// "granted" and plays on until it is killed. After each kill the stored state must be
// either no grant with the purchase pending (or never made), or the whole grant; then a
// restart (the store delivering the newest confirmed purchase again, as after a crash)
// must leave the whole grant with the purchase confirmed, granted once over both runs.
//
// --mode game kills the real binary while its bot plays (kill_test_game.h); it needs
// --binary PATH (and --assets DIR for content other than what this tool finds).
//
//   petloom_kill_test [--mode saves|win|purchase|game] [--kills N] [--seed S] [--max-delay-us U] [--dir DIR]
//                     [--binary PATH] [--assets DIR] [--buy-every N]
// Prints "kills=N losses=M corrupt=K ..." (game: "kills=N checks_failed=M ..."); exits 0
// only when nothing was lost or damaged.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "game/data/current_badge_data.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/simple_save.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"
#include "game/services/iap_manager.h"
#include "game/services/purchase_grants.h"
#include "game/services/purchase_journal.h"
#include "game/services/store_services_setup.h"
#include "tools/kill_child.h"
#include "tools/kill_test_game.h"

namespace fs = std::filesystem;
using namespace petloom;

namespace {

constexpr int kPetId = 3;
constexpr int kBadgeBits = 31;  // the badge file holds the value in binary, one badge per bit

struct Options {
  bool winMode = false;
  bool purchaseMode = false;
  bool gameMode = false;
  bool delayGiven = false;
  fs::path binary, assets;
  int buyEvery = 10;
  int kills = 300;
  unsigned long long seed = 1;
  int maxDelayUs = 100000;
  fs::path dir;
};

fs::path prefsFile(const fs::path& dir) { return dir / "prefs.sqlite"; }

CurrentPetData petState(int n) {
  CurrentPetData d;
  d.currentLevelPet = n;
  d.currentLevelHealthPet = n / 2;
  d.isPetUnlock = true;
  d.currentFoodHave = {{CartItemType::Meat, n}, {CartItemType::Fish, n + 1}, {CartItemType::Pig, n + 2}};
  d.eggOpenTime = std::to_string(-8585000000000000000LL + n);
  return d;
}

CurrentBadgeData badgeState(int n) {
  CurrentBadgeData b;
  for (int i = 0; i < kBadgeBits; ++i) b.data.push_back((n >> i) & 1);
  return b;
}

// The writer: never returns.
[[noreturn]] void runChild(const fs::path& dir, int first, int out) {
  engine::Log::setEnabled(false);
  engine::files::setDataDir(dir);
  auto store = engine::openSqlitePrefs(prefsFile(dir));
  engine::setPrefs(store.get());
  PetSO pet;
  pet.petID = kPetId;
  for (int n = first;; ++n) {
    pet.currentPetData = petState(n);
    if (!pet.SaveData()) _exit(3);
    if (!SaveBadges(badgeState(n))) _exit(3);
    PreferencesManager::SetCoin(n);
    char line[32];
    const int len = std::snprintf(line, sizeof line, "saved %d\n", n);
    if (::write(out, line, static_cast<size_t>(len)) != len) _exit(4);
  }
}

// Last "saved N" in what the child wrote, or `previous` when it reported nothing.
int lastReported(const std::string& text, int previous) {
  int last = previous;
  size_t at = 0;
  while ((at = text.find("saved ", at)) != std::string::npos) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a line cut short cannot happen on a pipe, but ignore it
    last = std::atoi(text.c_str() + at + 6);
    at = end;
  }
  return last;
}

struct Loaded {
  int pet = -1, badges = -1, coin = -1;
  bool corrupt = false;
  std::string why;
};

Loaded loadAll(const fs::path& dir) {
  Loaded r;
  engine::LogCapture log;
  engine::files::setDataDir(dir);
  auto store = engine::openSqlitePrefs(prefsFile(dir));
  engine::setPrefs(store.get());

  PetSO pet;
  pet.petID = kPetId;
  const bool hasPetFile = engine::files::exists(dir / "PetData" / pet.SaveFileName());
  pet.currentPetData = SimpleSave::LoadData<CurrentPetData>(pet.SaveFileName(), PetSO::PET_DICTIONARY_NAME);
  const int n = pet.currentPetData.currentLevelPet;
  if (!hasPetFile) {
    r.pet = 0;
  } else if (pet.currentPetData != petState(n)) {
    r.corrupt = true;
    r.why += " pet record inconsistent;";
  } else {
    r.pet = n;
  }

  const bool hasBadgeFile = engine::files::exists(dir / "BADGES" / "BADGES");
  const CurrentBadgeData badges = LoadBadges(kBadgeBits);
  int value = 0;
  for (int i = 0; i < kBadgeBits; ++i) value |= (badges.data[static_cast<size_t>(i)] & 1) << i;
  if (hasBadgeFile && badges.data.size() != static_cast<size_t>(kBadgeBits)) {
    r.corrupt = true;
    r.why += " badge array has the wrong length;";
  }
  r.badges = value;
  r.coin = PreferencesManager::Coin();

  if (!log.warnings().empty() || !log.errors().empty()) {
    r.corrupt = true;
    r.why += " loading logged: " + (log.errors().empty() ? log.warnings().front() : log.errors().front()) + ";";
  }
  engine::setPrefs(nullptr);
  return r;
}

bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--mode" && hasValue) {
      const std::string m = argv[++i];
      if (m != "saves" && m != "win" && m != "purchase" && m != "game") {
        std::fprintf(stderr, "--mode is saves, win, purchase or game, not \"%s\"\n", m.c_str());
        return false;
      }
      o.winMode = m == "win";
      o.purchaseMode = m == "purchase";
      o.gameMode = m == "game";
    } else if (a == "--kills" && hasValue) o.kills = std::atoi(argv[++i]);
    else if (a == "--seed" && hasValue) o.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--max-delay-us" && hasValue) {
      o.maxDelayUs = std::atoi(argv[++i]);
      o.delayGiven = true;
    }
    else if (a == "--dir" && hasValue) o.dir = argv[++i];
    else if (a == "--binary" && hasValue) o.binary = argv[++i];
    else if (a == "--assets" && hasValue) o.assets = argv[++i];
    else if (a == "--buy-every" && hasValue) o.buyEvery = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr,
                   "usage: %s [--mode saves|win|purchase|game] [--kills N] [--seed S] [--max-delay-us U] [--dir DIR]\n"
                   "          [--binary PATH] [--assets DIR] [--buy-every N]\n",
                   argv[0]);
      return false;
    }
  }
  if (o.gameMode && o.binary.empty()) {
    std::fprintf(stderr, "--mode game needs --binary PATH (the petloom to kill)\n");
    return false;
  }
  return o.kills > 0 && o.maxDelayUs > 0 && o.buyEvery >= 0;
}


// ---------------------------------------------------------------- a trainer's win

using Clock = std::chrono::steady_clock;

// The winner: the main scene on `dir`, one trainer beaten, then frames until the kill.
[[noreturn]] void runWinChild(const fs::path& dir, int out) {
  killtest::ChildGame game(dir);
  engine::Runtime rt(game.options);
  if (!rt.engine().scenes().loadScene("GameplayScene")) _exit(5);
  const float dt = 1.0f / 60.0f;
  rt.engine().frame(dt);
  std::vector<PetNestController*> nests;
  rt.engine().world().findAll(nests, true);
  PetNestController* rival = nullptr;
  for (PetNestController* n : nests)
    if (n->Nest() && n->Nest()->trainerSO && !n->Nest()->HasUnlockNest()) {
      rival = n;
      break;
    }
  if (!rival) _exit(6);
  killtest::TellParent(out, "ready\n");
  rival->OnFightWin();
  killtest::TellParent(out, "won\n");
  for (;;) rt.engine().frame(dt);
}

struct WinCheck {
  int wins = 0;   // nests whose win is stored
  int timed = 0;  // trainer nests not won whose pet's egg already has a time
  bool lost = false, corrupt = false;
  std::string why;
};

// Every nest whose win is stored against the raw record of its pet.
WinCheck checkWins(const fs::path& dir) {
  WinCheck r;
  engine::LogCapture log;
  engine::files::setDataDir(dir);
  auto store = engine::openSqlitePrefs(prefsFile(dir));
  engine::setPrefs(store.get());
  const GameConfigsSO& cfg = GameConfigsSO::Instance();
  for (const auto& nest : cfg.nestDatas) {
    if (!nest || !nest->trainerSO) continue;
    const PetSO* pet = cfg.Pet(nest->petOnNest);
    if (!pet) continue;
    const bool hasFile = engine::files::exists(dir / "PetData" / pet->SaveFileName());
    const CurrentPetData d = SimpleSave::LoadData<CurrentPetData>(pet->SaveFileName(), PetSO::PET_DICTIONARY_NAME);
    if (!nest->HasUnlockNest()) {
      r.timed += hasFile && !d.eggOpenTime.empty();
      continue;
    }
    ++r.wins;
    if (!hasFile || (!d.isPetUnlock && d.eggOpenTime.empty())) {
      r.lost = true;
      r.why += " nest " + nest->id + " is won but pet " + std::to_string(pet->petID) + "'s egg has no time;";
    } else if (!d.isPetUnlock && !engine::DateTime::fromBinaryText(d.eggOpenTime)) {
      r.corrupt = true;
      r.why += " pet " + std::to_string(pet->petID) + "'s egg time does not read;";
    }
  }
  if (!log.errors().empty()) {
    r.corrupt = true;
    r.why += " loading logged: " + log.errors().front() + ";";
  }
  engine::setPrefs(nullptr);
  return r;
}

void clearSaves(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

struct WinChild {
  pid_t pid = -1;
  int fd = -1;
};

bool startWinChild(const fs::path& dir, WinChild& c) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  c.pid = ::fork();
  if (c.pid < 0) return false;
  if (c.pid == 0) {
    ::close(fds[0]);
    runWinChild(dir, fds[1]);
  }
  ::close(fds[1]);
  c.fd = fds[0];
  return true;
}

// Reads from the child until `word` has come; false when the pipe closed first.
bool waitFor(WinChild& c, std::string& text, const char* word) {
  char buf[256];
  while (text.find(word) == std::string::npos) {
    const ssize_t got = ::read(c.fd, buf, sizeof buf);
    if (got <= 0) return false;
    text.append(buf, static_cast<size_t>(got));
  }
  return true;
}

void endWinChild(WinChild& c) {
  ::kill(c.pid, SIGKILL);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  ::close(c.fd);
}

int runWinMode(const Options& opt) {
  // The window: from "ready" to "won", the shortest of three rounds that are not killed.
  long long windowUs = -1;
  for (int round = 0; round < 3; ++round) {
    clearSaves(opt.dir);
    WinChild probe;
    std::string text;
    if (!startWinChild(opt.dir, probe) || !waitFor(probe, text, "ready\n")) {
      std::fprintf(stderr, "the winner did not start\n");
      return 2;
    }
    const auto t0 = Clock::now();
    if (!waitFor(probe, text, "won\n")) {
      std::fprintf(stderr, "the winner stopped before its win\n");
      endWinChild(probe);
      return 2;
    }
    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    windowUs = windowUs < 0 ? us : std::min(windowUs, us);
    endWinChild(probe);
    const WinCheck whole = checkWins(opt.dir);
    if (whole.wins == 0 || whole.lost || whole.corrupt) {
      std::fprintf(stderr, "the win without a kill stored %d win(s):%s\n", whole.wins, whole.why.c_str());
      return 1;
    }
  }
  // Kills spread over the win, a little past its end for the egg's delayed appearance.
  const int maxDelay =
      opt.delayGiven ? opt.maxDelayUs : static_cast<int>(std::max<long long>(windowUs + windowUs / 4, 50));
  std::mt19937_64 rng(opt.seed);
  std::uniform_int_distribution<int> delay(0, maxDelay);
  int kills = 0, losses = 0, corrupt = 0, beforeWin = 0, afterWin = 0, during = 0;
  for (int k = 0; k < opt.kills; ++k) {
    clearSaves(opt.dir);
    WinChild c;
    std::string said;
    if (!startWinChild(opt.dir, c) || !waitFor(c, said, "ready\n")) {
      std::fprintf(stderr, "kill %d: the winner did not start\n", k);
      ++corrupt;
      continue;
    }
    ::usleep(static_cast<useconds_t>(delay(rng)));
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    char buf[256];
    ssize_t got;
    while ((got = ::read(c.fd, buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(got));
    ::close(c.fd);
    ++kills;
    const WinCheck now = checkWins(opt.dir);
    const bool won = said.find("won\n") != std::string::npos;
    if (won) ++afterWin;
    else if (now.wins > 0 || now.timed > 0) ++during;  // killed inside the win, after its first write
    else ++beforeWin;
    if (now.lost || now.corrupt) std::fprintf(stderr, "kill %d:%s\n", k, now.why.c_str());
    losses += now.lost;
    corrupt += now.corrupt;
  }
  std::printf("kills=%d losses=%d corrupt=%d window_us=%lld before_win=%d inside_win=%d after_win=%d\n", kills,
              losses, corrupt, static_cast<long long>(windowUs), beforeWin, during, afterWin);
  return losses == 0 && corrupt == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- the pack's grant

// The main scene on `dir` with a store that buys at once (and, for a restart, delivers
// the newest confirmed purchase again); the buyer buys the pack, the restart only runs
// until its store has delivered and reports how many grants it stored.
[[noreturn]] void runPurchaseChild(const fs::path& dir, int out, bool restart) {
  killtest::ChildGame game(dir);
  engine::Runtime rt(game.options);
  LocalStoreSettings settings = killtest::BuyAtOnceStoreSettings();
  settings.deliverAgainAtStart = restart;
  IAPManager& iap = BuildStoreServices(rt.engine().world(), {&settings, false});
  if (!rt.engine().scenes().loadScene("GameplayScene")) _exit(5);
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 600 && !iap.IsInitialized(); ++i) rt.engine().frame(dt);
  if (!iap.IsInitialized()) _exit(6);
  if (restart) {
    for (int i = 0; i < 5; ++i) rt.engine().frame(dt);
    const std::string line = "grants " + std::to_string(iap.GrantsStored()) + "\n";
    killtest::TellParent(out, line.c_str());
    _exit(0);
  }
  killtest::TellParent(out, "ready\n");
  iap.BuyProductID(1, [] {});
  while (iap.GrantsStored() == 0) rt.engine().frame(dt);
  killtest::TellParent(out, "granted\n");
  for (;;) rt.engine().frame(dt);
}

struct PackState {
  PurchaseJournal::State journal = PurchaseJournal::State::None;
  int flags = 0;  // of the pack's stored values, how many hold their granted value
  bool petSaved = false;
  bool whole() const { return flags == 8 && petSaved; }
};

PackState readPack(const fs::path& dir) {
  PackState r;
  engine::LogCapture quiet;
  engine::files::setDataDir(dir);
  auto store = engine::openSqlitePrefs(prefsFile(dir));
  engine::setPrefs(store.get());
  using PM = PreferencesManager;
  r.journal = PurchaseJournal::Read(PurchaseJournal::TransactionId(1)).state;
  r.flags = !PM::HasIAP() + PM::NotifyPet() + (PM::CurrentPetFollow() == MonsterPack::PET_ID);
  for (int item : MonsterPack::ITEMS) r.flags += PM::IsSkinCollected(item) + !PM::IsSkinLocking(item);
  r.flags += PurchaseJournal::Read(PurchaseJournal::TransactionId(2)).state == PurchaseJournal::State::None;
  r.petSaved = SimpleSave::LoadData<CurrentPetData>("Pets" + std::to_string(MonsterPack::PET_ID),
                                                    PetSO::PET_DICTIONARY_NAME)
                   .isPetUnlock;
  engine::setPrefs(nullptr);
  return r;
}

bool startPurchaseChild(const fs::path& dir, WinChild& c, bool restart) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  c.pid = ::fork();
  if (c.pid < 0) return false;
  if (c.pid == 0) {
    ::close(fds[0]);
    runPurchaseChild(dir, fds[1], restart);
  }
  ::close(fds[1]);
  c.fd = fds[0];
  return true;
}

// The restart after a kill: how many grants it stored, or -1 when it did not report.
int restartGrants(const fs::path& dir) {
  WinChild c;
  std::string text;
  if (!startPurchaseChild(dir, c, true) || !waitFor(c, text, "\n")) {
    if (c.pid > 0) endWinChild(c);
    return -1;
  }
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  ::close(c.fd);
  return text.rfind("grants ", 0) == 0 ? std::atoi(text.c_str() + 7) : -1;
}

int runPurchaseMode(const Options& opt) {
  using State = PurchaseJournal::State;
  // The window: from "ready" to "granted", the shortest of three rounds that are not killed.
  long long windowUs = -1;
  for (int round = 0; round < 3; ++round) {
    clearSaves(opt.dir);
    WinChild probe;
    std::string text;
    if (!startPurchaseChild(opt.dir, probe, false) || !waitFor(probe, text, "ready\n")) {
      std::fprintf(stderr, "the buyer did not start\n");
      return 2;
    }
    const auto t0 = Clock::now();
    const bool granted = waitFor(probe, text, "granted\n");
    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    endWinChild(probe);
    const PackState whole = readPack(opt.dir);
    if (!granted || !whole.whole()) {
      std::fprintf(stderr, "the purchase without a kill left %d of 8 values and pet saved %d\n", whole.flags,
                   whole.petSaved);
      return 1;
    }
    windowUs = windowUs < 0 ? us : std::min(windowUs, us);
  }
  const int maxDelay =
      opt.delayGiven ? opt.maxDelayUs : static_cast<int>(std::max<long long>(windowUs + windowUs / 4, 50));
  std::mt19937_64 rng(opt.seed);
  std::uniform_int_distribution<int> delay(0, maxDelay);
  int kills = 0, torn = 0, doubled = 0, lost = 0, none = 0, pending = 0, whole = 0;
  for (int k = 0; k < opt.kills; ++k) {
    clearSaves(opt.dir);
    WinChild c;
    std::string said;
    if (!startPurchaseChild(opt.dir, c, false) || !waitFor(c, said, "ready\n")) {
      std::fprintf(stderr, "kill %d: the buyer did not start\n", k);
      ++torn;
      continue;
    }
    ::usleep(static_cast<useconds_t>(delay(rng)));
    endWinChild(c);
    ++kills;
    const PackState now = readPack(opt.dir);
    const bool rowGranted = now.journal == State::Granted || now.journal == State::Confirmed;
    // The stored values go with the journal's row: none before it is granted, all after.
    const int expectFlags = rowGranted ? 8 : 1;
    if (now.flags != expectFlags || now.journal == State::Damaged) {
      std::fprintf(stderr, "kill %d: journal %s with %d of 8 values stored\n", k,
                   std::string(PurchaseJournal::StateName(now.journal)).c_str(), now.flags);
      ++torn;
    }
    if (now.journal == State::None) ++none;
    else if (now.journal == State::Pending) ++pending;
    else ++whole;
    const int grants = restartGrants(opt.dir);
    const PackState after = readPack(opt.dir);
    const int expected = now.journal == State::Pending ? 1 : 0;
    if (grants != expected) {
      std::fprintf(stderr, "kill %d: the restart stored %d grant(s), expected %d\n", k, grants, expected);
      ++doubled;
    }
    if (now.journal != State::None && (!after.whole() || after.journal != State::Confirmed)) {
      std::fprintf(stderr, "kill %d: after the restart %d of 8 values, pet saved %d, journal %s\n", k, after.flags,
                   after.petSaved, std::string(PurchaseJournal::StateName(after.journal)).c_str());
      ++lost;
    }
  }
  std::printf("kills=%d torn=%d doubled=%d lost=%d window_us=%lld not_bought=%d pending=%d granted=%d\n", kills,
              torn, doubled, lost, windowUs, none, pending, whole);
  return torn == 0 && doubled == 0 && lost == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parseArgs(argc, argv, opt)) return 2;
  const bool ownDir = opt.dir.empty();
  if (ownDir) {
    std::string tmpl = (fs::temp_directory_path() / "petloom-kill-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      return 2;
    }
    opt.dir = tmpl;
  }
  fs::create_directories(opt.dir);
  if (opt.gameMode) {
    killtest::GameKillOptions g;
    g.binary = fs::absolute(opt.binary);
    g.assets = opt.assets.empty() ? fs::path() : fs::absolute(opt.assets);
    g.dir = fs::absolute(opt.dir);
    g.kills = opt.kills;
    g.seed = opt.seed;
    if (opt.delayGiven) g.maxDelayUs = opt.maxDelayUs;
    g.buyEvery = opt.buyEvery;
    const int code = killtest::runGameKillTest(g);
    if (ownDir) {
      std::error_code ec;
      fs::remove_all(opt.dir, ec);
    }
    return code;
  }
  if (opt.winMode || opt.purchaseMode) {
    const int code = opt.winMode ? runWinMode(opt) : runPurchaseMode(opt);
    if (ownDir) {
      std::error_code ec;
      fs::remove_all(opt.dir, ec);
    }
    return code;
  }

  std::mt19937_64 rng(opt.seed);
  std::uniform_int_distribution<int> delay(0, opt.maxDelayUs);
  int reported = 0;  // last value reported saved, over all rounds
  int written = 0;   // highest value any child may have started writing
  int losses = 0, corrupt = 0, kills = 0;

  for (int k = 0; k < opt.kills; ++k) {
    int fds[2];
    if (::pipe(fds) != 0) {
      std::perror("pipe");
      return 2;
    }
    const int first = written + 1;
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("fork");
      return 2;
    }
    if (child == 0) {
      ::close(fds[0]);
      runChild(opt.dir, first, fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(delay(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ++kills;

    std::string text;
    char buf[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
    ::close(fds[0]);
    if (WIFEXITED(status)) {
      std::fprintf(stderr, "kill %d: the writer stopped by itself (exit %d)\n", k, WEXITSTATUS(status));
      ++corrupt;
    }
    reported = lastReported(text, reported);

    const Loaded now = loadAll(opt.dir);
    // The round being written when the kill came may or may not have landed, per file.
    const int newest = std::max(reported + 1, first);
    bool lost = false, bad = now.corrupt;
    for (const auto& [name, v] : {std::pair{"pet", now.pet}, std::pair{"badges", now.badges},
                                  std::pair{"coin", now.coin}}) {
      if (v < 0) continue;  // already counted as corrupt
      if (v < reported) {
        lost = true;
        std::fprintf(stderr, "kill %d: %s reads %d, older than the reported %d\n", k, name, v, reported);
      } else if (v > newest) {
        bad = true;
        std::fprintf(stderr, "kill %d: %s reads %d, never written (newest %d)\n", k, name, v, newest);
      }
      written = std::max(written, v);
    }
    if (now.corrupt) std::fprintf(stderr, "kill %d:%s\n", k, now.why.c_str());
    losses += lost;
    corrupt += bad;
    written = std::max({written, reported, first - 1});
  }

  std::printf("kills=%d losses=%d corrupt=%d saves=%d\n", kills, losses, corrupt, reported);
  if (ownDir) {
    std::error_code ec;
    fs::remove_all(opt.dir, ec);
  }
  return losses == 0 && corrupt == 0 ? 0 : 1;
}
