// The land's nests of any content against a pet list of any content (the input's
// first part is nests.json, the second, when there is one, pets.json; else the
// shipped pets, read once), checked as --check-content does: every problem is counted
// once and names the nests file.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/singleton_config_asset.h"
#include "game/endgame/nest_content_check.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;

namespace {
const engine::Json& shippedPets() {
  static const engine::Json pets =
      engine::readJsonFile(assetsDir() / "config" / "pets.json").value_or(engine::Json::object());
  return pets;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  shippedPets();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::splitParts(data, size, 2);
  const auto nests = engine::parseJson(parts[0], "config/nests.json");
  if (!nests) return 0;
  std::optional<engine::Json> pets;
  if (parts.size() > 1) {
    pets = engine::parseJson(parts[1], "config/pets.json");
    if (!pets) return 0;
  }
  std::vector<std::string> out;
  const int errors = CheckNestRules(*nests, pets ? *pets : shippedPets(), out);
  if (errors < 0 || static_cast<std::size_t>(errors) != out.size()) __builtin_trap();
  for (const std::string& line : out)
    if (line.rfind("config/nests.json /nests/", 0) != 0) __builtin_trap();
  return 0;
}
