#pragma once
// Opening a web address in the system browser. A windowed run installs the
// platform's opener; a headless run (and any run before one is installed) logs the
// address instead and reports it as not opened.
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the system took the address.
  virtual bool open(std::string_view url) = 0;
};

// Opens `url` through the installed opener, or logs it. Addresses that are not
// http:// or https:// are refused (logged), so stored data never starts a program.
bool openUrl(std::string_view url);
void setUrlOpener(UrlOpener* opener);
// How many addresses the logging fallback took (tests).
int loggedUrlCount();

}  // namespace engine
