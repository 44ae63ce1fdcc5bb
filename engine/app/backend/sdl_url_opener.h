#pragma once
// The windowed runs' browser: hands the address to the desktop through SDL.
#include "engine/device/url_opener.h"

namespace engine {

class SdlUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view url) override;
};

}  // namespace engine
