#pragma once
// An advert event's text on its way to the main thread's log, held in place, so that
// handing it over allocates nothing. A text longer than kCapacity characters is cut
// there (the network's own texts are far shorter).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace petloom {

class AdEventText {
 public:
  static constexpr std::size_t kCapacity = 62;

  AdEventText() = default;
  explicit AdEventText(std::string_view text) : size_(static_cast<std::uint8_t>(std::min(text.size(), kCapacity))) {
    if (size_ > 0) std::memcpy(chars_.data(), text.data(), size_);
  }
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, kCapacity> chars_{};
  std::uint8_t size_ = 0;
};

// Writes `prefix` then `text` as one info line, put together in place; nothing is put
// together while the log is off.
void logAdEvent(std::string_view prefix, std::string_view text);

}  // namespace petloom
