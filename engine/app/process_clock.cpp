/*
 * Gets the age of the process by subtracting its start time in /proc/self/stat from the time since
 * boot.
 */
#include "engine/app/process_clock.h"

#include <time.h>

#include <cstdio>

namespace engine {

double msSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1.0;
  char buf[1024];
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  // Field 22 (starttime) counts from the closing parenthesis of the command name, field 2.
  const char* p = nullptr;
  // The command name may itself hold spaces or parentheses, so only the last ')' marks where the
  // plain fields begin.
  for (const char* c = buf; *c; ++c)
    if (*c == ')') p = c;
  unsigned long long start = 0;
  if (!p || std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                        &start) != 1)
    return -1.0;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
  const double ticks = 100.0;  // USER_HZ on Linux
  // With a start of 500000 ticks (5000 s) and a clock at 5000.25 s, the result is 250 ms.
  return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - static_cast<double>(start) / ticks) * 1000.0;
}

}  // namespace engine
