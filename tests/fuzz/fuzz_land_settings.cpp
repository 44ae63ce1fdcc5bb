// The land's settings file of any content: read, then checked as --check-content does.
#include <cstdint>

#include "game/data/json_fields.h"
#include "game/endgame/land_content_check.h"
#include "game/endgame/land_settings.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;

// Nothing is loaded ahead of the inputs: the reader and the check below work from the parsed text
// alone.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto json = engine::parseJson(text, "scenes/fuzz.json");
  // Only text that parses goes on, but its root may still be an array, a number or null, so the
  // reader must cope with that.
  if (!json) return 0;
  JsonReport r("scenes/fuzz.json", true);
  const LandSettings s = ReadLandSettings(*json, r);
  std::vector<std::string> out;
  fuzz::keep(CheckLandSettings(s, out), r.messages().size(), s.wheelInfos.size());
  return 0;
}
