// The daily-mission list: as JSON text on its own and inside the configuration asset.
#include <cstdint>
#include <string_view>

#include "game/data/mission_daily_so.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::keep(ParseMissionList(text, "MissionDailySO.json").size());
  // The asset form: {"jsonData": <the list, or the list as text>} or anything else.
  if (auto root = engine::parseJson(text, "MissionDailySO.json")) {
    MissionDailySO asset;
    asset.Load(*root, "MissionDailySO.json");
    engine::Json wrapped = engine::Json::object();
    wrapped["jsonData"] = std::string(text);
    asset.Load(wrapped, "MissionDailySO.json");
    for (const auto& m : asset.missionDailies) fuzz::keep(static_cast<size_t>(MissionDailySO::GetMission(m.Id)));
  }
  return 0;
}
