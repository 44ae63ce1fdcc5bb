// One runner module file of any content.
#include <cstdint>

#include "game/data/json_fields.h"
#include "game/runner/level_so.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto json = engine::parseJson(text, "modules/fuzz.json");
  // Malformed text stops here; any well-formed JSON goes on, object or not.
  if (!json) return 0;
  JsonReport r("modules/fuzz.json", true);
  ModuleSO m = ReadModuleSO(*json, "fuzz", r);
  // Problems in the report are an expected outcome and fail nothing. Unlike a level, a module is
  // read without the shipped module library.
  fuzz::keep(m.dynamicObjectDatas.size(), m.monsterOnRoadDatas.size(), r.messages().size());
  return 0;
}
