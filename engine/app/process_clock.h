#pragma once
// How long this process has been running, by the start time the kernel keeps for it
// (so the figure includes loading the program and its libraries, before main).

namespace engine {

// Milliseconds since the process was started, to the kernel's 10 ms clock tick;
// negative when it cannot be read (no /proc).
double msSinceProcessStart();

}  // namespace engine
