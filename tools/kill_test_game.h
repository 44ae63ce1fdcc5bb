#pragma once
// Kill test of the real game: the petloom binary plays with its bot
//   petloom --headless --autoplay --levels 100000 --seed <seed + round> --data-dir D --trace T
// and is killed with SIGKILL after a random (seeded) delay, round after round on the
// same data folder D (<dir>/data; one left by an earlier run is played on). One round
// in `buyEvery` (none when 0), while a product is left to buy, is a purchase
// instead: a child of this tool builds the main scene on D with a store that
// buys at once, buys the product and is killed inside its grant. Every start of the
// binary uses a copy of its content whose store delivers the newest confirmed purchase
// again, as a store does after a crash, so each start tries the double grant.
//
// After every kill, with the process dead, the tool opens the files itself:
//   prefs     the preference database passes PRAGMA integrity_check, opened read-only,
//             and every row reads;
//   saves     every save file loads with the game's own loaders (a damaged file that the
//             loader recovers from its .bak is counted, not failed);
//   level     the stored level never goes back;
//   pets      no pet's level goes back;
//   purchases no journal row is damaged, vanishes or goes back; a granted row has its
//             whole grant stored and an unbought product none of it; no product is
//             granted twice (two granted rows, or a run that marks an already granted
//             row granted again);
//   money     the stored money is the killed run's last traced value, or, when that last
//             write was still under way at the kill, the value before it; any fall is a
//             traced write.
// A last run that is not killed (it plays one level) must leave every purchase confirmed
// and end cleanly (a level its bot reports stuck fails it too).
// Prints "kills=N checks_failed=M" and the count of each kind that failed.
#include <filesystem>

namespace petloom::killtest {

struct GameKillOptions {
  std::filesystem::path binary;  // the petloom to run
  std::filesystem::path assets;  // its content; empty: where the game looks (assets_dir.h)
  std::filesystem::path dir;     // working folder: the data folder, traces, the content copy
  int kills = 1000;
  unsigned long long seed = 1;
  int maxDelayUs = 1500000;  // a game round is killed after 0..maxDelayUs
  int buyEvery = 10;
};

// 0 when every check passed, 1 when one failed, 2 when the test could not run.
int runGameKillTest(const GameKillOptions& options);

}  // namespace petloom::killtest
