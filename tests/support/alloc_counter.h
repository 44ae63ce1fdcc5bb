#pragma once
// Counts calls to the global operator new so a test or benchmark can prove a
// stretch of code allocates nothing. Linked into the test and bench programs only.
#include <cstdint>

namespace alloc_counter {
std::uint64_t count();  // allocations since process start
// While on, every allocation also prints a short backtrace to standard error: the way
// to find what allocates in a stretch that should not.
void setTrace(bool on);
}
