#pragma once
// Counts heap allocations so a test or benchmark can prove a stretch of code allocates
// nothing. Two counts: calls to the global operator new (the game's and the engine's
// own C++ allocations), and every heap allocation of the process, the malloc family
// included, so memory taken inside C libraries (SQLite, SDL) counts too. The second
// is the one for the whole game loop; windowed checks keep to the first, because a
// software GL driver allocates on its own every frame. Under AddressSanitizer the
// heap count comes from its allocator's hook; otherwise the program's own malloc
// stands in front of glibc's. Linked into the test and bench programs, which count from
// the start, and into the game binary, which counts only with --stats (setCounting).
#include <cstdint>

namespace alloc_counter {
std::uint64_t count();      // operator new calls since process start
std::uint64_t threadCount();  // operator new calls made by the calling thread (others' work left out)
std::uint64_t heapCount();  // heap allocations of any kind since the counter was installed
// While on, every allocation also prints a short backtrace to standard error: the way
// to find what allocates in a stretch that should not.
void setTrace(bool on);
// Counting is on from the start; off, the counts stay where they are and an allocation
// costs one relaxed load more than without the counter.
void setCounting(bool on);
// False when the counter could not hook in (then count() stays where it is).
bool installed();
}
