// One runner level file of any content, read against the shipped modules.
#include <cstdint>

#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"
#include "game/runner/level_so.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {
const ModuleLibrary& shippedModules() {
  // The function-local static runs the lambda on the first call only; later calls return the same
  // const library. The load's problems stay inside the lambda and are dropped.
  static const ModuleLibrary lib = [] {
    std::vector<std::string> problems;
    return LoadModuleLibrary(assetsDir() / "modules", problems, true);
  }();
  return lib;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  // Loads the library now, so the first input does not carry the cost of reading the modules
  // folder.
  shippedModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto json = engine::parseJson(text, "levels/fuzz.json");
  if (!json) return 0;
  JsonReport r("levels/fuzz.json", true);
  LevelSO level = ReadLevelSO(*json, "fuzz", shippedModules(), r);
  fuzz::keep(level.moduleSOs.size(), r.messages().size());
  // Compares each pointer without following it, so a null entry passes.
  for (const auto& m : level.moduleSOs) fuzz::keep(m != nullptr);
  return 0;
}
