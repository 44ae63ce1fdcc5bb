#pragma once
// The window module's libraries (SDL, the GL driver and what they opened themselves)
// stay mapped until the process ends once the window is open: a driver that unloads
// itself when its context goes leaves nothing to name its own allocations by, or to
// run late clean-ups in, at exit.
namespace engine {
void keepWindowLibrariesLoaded();
}
