#pragma once
// Shared set-up of the fuzz targets: silent logging (messages are still formatted,
// so formatting faults show), a private scratch folder as the data directory, and
// splitting one input into several files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/files.h"

namespace fuzz {

namespace fs = std::filesystem;

// A folder of this process, in memory when the system offers one.
inline const fs::path& scratchDir() {
  static const fs::path dir = [] {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("petloom-fuzz-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Keeps results alive so the reads under test are not optimised away.
inline volatile unsigned long g_sink = 0;
template <class... T>
void keep(T... values) {
  unsigned long sum = g_sink;
  ((sum += static_cast<unsigned long>(values)), ...);
  g_sink = sum;
}

// Called once from LLVMFuzzerInitialize.
inline void quietSetUp() {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  engine::files::setDataDir(scratchDir() / "data");
}

inline void writeFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Splits the input at each "\n=====\n": the first part is the main file, the next
// its backup copy, and so on. A seed with no separator is one part.
inline std::vector<std::string_view> splitParts(const uint8_t* data, size_t size, size_t maxParts) {
  constexpr std::string_view sep = "\n=====\n";
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < maxParts) {
    const size_t at = all.find(sep);
    if (at == std::string_view::npos) break;
    parts.push_back(all.substr(0, at));
    all.remove_prefix(at + sep.size());
  }
  parts.push_back(all);
  return parts;
}

}  // namespace fuzz
