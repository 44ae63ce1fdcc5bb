#pragma once
// Counts calls to the global operator new so a test or benchmark can prove a
// stretch of code allocates nothing. Linked into the test and bench programs only.
#include <cstdint>

namespace alloc_counter {
std::uint64_t count();  // allocations since process start
}
