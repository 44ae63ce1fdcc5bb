// The remote configuration file's text of any content, read as a fetch reads it. A
// value is only ever taken from a true/false switch, every problem names the file,
// and text that is not a JSON object gives no values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"
#include "game/services/remote_config.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;

namespace {

constexpr std::string_view kSource = "data/remote_config.json";

// What the text holds at `key`, when it is an object with a switch there.
std::optional<bool> SwitchIn(const engine::Json& j, const char* key) {
  if (!j.is_object()) return std::nullopt;
  const auto it = j.find(key);
  if (it == j.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const std::optional<RemoteValues> values = ReadRemoteValues(text, kSource, problems);
  for (const std::string& p : problems)
    if (p.compare(0, kSource.size(), kSource) != 0) __builtin_trap();
  const engine::Json j = engine::Json::parse(text.begin(), text.end(), nullptr, false);
  if (!values) {
    if (problems.empty() || (!j.is_discarded() && j.is_object())) __builtin_trap();
    return 0;
  }
  if (j.is_discarded() || !j.is_object()) __builtin_trap();
  if (values->showOpenAds != SwitchIn(j, "show_open_ads") || values->inAppReview != SwitchIn(j, "in_app_review"))
    __builtin_trap();
  return 0;
}
