#include "engine/app/backend/window_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace engine {

void keepWindowLibrariesLoaded() {
  std::vector<std::string> loaded;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0])
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &loaded);
  // Opening what is already loaded with RTLD_NODELETE only marks it never to unload.
  for (const std::string& name : loaded) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace engine
