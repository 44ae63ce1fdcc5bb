#pragma once
// SQLite's memory, recycled. Every statement step takes a few small blocks (a cursor,
// a record buffer) and gives them back; SQLite's own recycling of small blocks is
// compiled out of the system library, so without this each preference write would
// reach the system allocator. Blocks are kept in size classes (16 bytes to 64 KiB) and
// handed out again: once the store has done each kind of work once, SQLite takes
// nothing new from the system heap. Blocks above 64 KiB go straight to the system.
// What is kept is bounded by SQLite's largest use at one time; it lives until the
// process ends. Freed blocks are poisoned for AddressSanitizer while they wait.
#include <cstddef>

namespace engine::sqlite_memory {

// Makes SQLite use the recycled blocks. It must come before SQLite's first use in the
// process; later, SQLite keeps the system allocator and this returns false. Calling it
// again returns what the first call returned.
bool install();

// Blocks taken from the system heap so far (tests: the number stops growing).
std::size_t systemBlocks();

}  // namespace engine::sqlite_memory
