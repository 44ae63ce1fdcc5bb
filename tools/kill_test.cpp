// Kill test of the player data: a child process saves rising values into a pet file,
// the badge file and the money preference, reporting "saved N" on a pipe after each
// complete round. The parent kills it with SIGKILL after a random delay (seeded),
// then loads everything in-process and checks that it loads without complaint, holds
// a value that was written, and is not older than the last round reported saved.
//
//   petloom_kill_test [--kills N] [--seed S] [--max-delay-us U] [--dir DIR]
// Prints "kills=N losses=M corrupt=K"; exits 0 only when both counts are 0.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "game/data/current_badge_data.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/data/simple_save.h"

namespace fs = std::filesystem;
using namespace petloom;

namespace {

constexpr int kPetId = 3;
constexpr int kBadgeBits = 31;  // the badge file holds the value in binary, one badge per bit

struct Options {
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
    if (a == "--kills" && hasValue) o.kills = std::atoi(argv[++i]);
    else if (a == "--seed" && hasValue) o.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--max-delay-us" && hasValue) o.maxDelayUs = std::atoi(argv[++i]);
    else if (a == "--dir" && hasValue) o.dir = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--kills N] [--seed S] [--max-delay-us U] [--dir DIR]\n", argv[0]);
      return false;
    }
  }
  return o.kills > 0 && o.maxDelayUs > 0;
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
