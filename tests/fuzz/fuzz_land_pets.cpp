// Where the follower nest stands and which pets roam which island, of any content:
// read from memory, then checked against the shipped catalogues (loaded once) as
// --check-content does, and the read values kept within what the land can build.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/endgame/land_pets_check.h"
#include "game/endgame/land_pets_settings.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;

namespace {
bool Finite(const engine::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  GameConfigsSO::Instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto json = engine::parseJson(text, kLandPetsFile);
  if (!json) return 0;
  JsonReport report(kLandPetsFile, true);
  const LandPetsSettings s = ReadLandPetsSettings(*json, report);
  if (!Finite(s.followNest.position) || !std::isfinite(s.followNest.facing)) __builtin_trap();
  for (const RoamingPetSettings& pet : s.roamingPets)
    for (const engine::vec3& w : pet.waypoints)
      if (!Finite(w)) __builtin_trap();
  std::vector<std::string> out;
  fuzz::keep(CheckLandPetsRules(s, GameConfigsSO::Instance(), out), report.messages().size(), out.size());
  return 0;
}
