/*
 * Finds the window module on disk, loads it and hands the running game to its entry function. The
 * search goes through the candidate places in order and stops at the first module that has the
 * entry. Reasons for failed loads are gathered on the way and logged only if no place worked.
 */
#include "engine/app/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "engine/log/log.h"

namespace engine {

namespace {

// An unreadable link gives an empty path, and the places relative to the executable are then left
// out.
std::filesystem::path executableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::vector<std::string> windowModulePlaces() {
  std::vector<std::string> places;
  const std::filesystem::path dir = executableDir();
  if (!dir.empty()) {
    places.push_back((dir / kWindowModuleFile).string());
    // An executable in /opt/game/bin gives /opt/game/lib/games/petloom here; the ".." is removed
    // from the text without looking at the disk.
    places.push_back((dir / ".." / "lib" / "games" / "petloom" / kWindowModuleFile).lexically_normal().string());
  }
#ifdef PETLOOM_INSTALL_MODULEDIR
  places.push_back((std::filesystem::path(PETLOOM_INSTALL_MODULEDIR) / kWindowModuleFile).string());
#endif
  return places;
}

int runWindowedFromModule(Runtime& runtime, const Options& options) {
  // Keeps its value after a success, so later calls skip the search; after a failure it is still
  // null and the next call searches again.
  static RunWindowedFn entry = nullptr;
  std::string why;
  if (!entry) {
    for (const std::string& place : windowModulePlaces()) {
      std::error_code ec;
      // A missing file adds nothing to why, so an empty why after the loop means that no place
      // held the module.
      if (!std::filesystem::exists(place, ec)) continue;
      // Kept loaded for the life of the process: the window's libraries do not unload cleanly.
      void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      // RTLD_NOW makes a module with unresolved symbols fail here, before any of its code is
      // called by name, and the next place is tried.
      if (!module) {
        const char* e = dlerror();
        why += "\n  " + place + ": " + (e ? e : "cannot be loaded");
        continue;
      }
      entry = reinterpret_cast<RunWindowedFn>(dlsym(module, kWindowModuleEntry));
      if (entry) break;
      why += "\n  " + place + ": has no " + kWindowModuleEntry;
    }
  }
  if (!entry) {
    std::string places;
    for (const std::string& place : windowModulePlaces()) places += "\n  " + place;
    Log::error("Cannot open a window: the window module " + std::string(kWindowModuleFile) +
               (why.empty() ? " is not in any of:" + places : " does not load:" + why) + "\n(--headless runs without it)");
    return 1;
  }
  return entry(&runtime, &options);
}

}  // namespace engine
