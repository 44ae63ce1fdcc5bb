#pragma once
// The tests and benchmarks include the counter by this path; it lives with the engine,
// which links it into the game binary for --stats.
#include "engine/alloc/alloc_counter.h"
