/*
 * Hands web addresses to one process-wide opener, or logs and counts them while none is set; other
 * text is refused first.
 */
#include "engine/device/url_opener.h"

#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {
UrlOpener*& installed() {
  static UrlOpener* opener = nullptr;
  return opener;
}
int& logged() {
  static int n = 0;
  return n;
}
bool isWebAddress(std::string_view url) {
  // Searching backwards from position 0 can only match at the start, which makes this a
  // case-sensitive prefix test.
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}
}  // namespace

bool openUrl(std::string_view url) {
  if (!isWebAddress(url)) {
    Log::warn("url: refusing to open '" + std::string(url) + "': not a web address");
    return false;
  }
  if (UrlOpener* o = installed()) return o->open(url);
  ++logged();
  Log::info("url: would open " + std::string(url) + " in the browser (no browser in this run)");
  return false;
}

void setUrlOpener(UrlOpener* opener) { installed() = opener; }

int loggedUrlCount() { return logged(); }

}  // namespace engine
