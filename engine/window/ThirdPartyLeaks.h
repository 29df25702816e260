#pragma once
// The sanitizer build checks for leaks at exit. The system's OpenGL driver (Mesa) and D-Bus
// (started by SDL's video subsystem) keep a few process-wide allocations they never free; they
// are not ours, so the window layer suppresses them by library (its object file also defines
// the leak checker's suppression list). Mesa's driver is unloaded when the window's display
// connection closes, which would leave its allocations without a library name to match, so a
// process that opens a window keeps every library it loaded resident until exit.

namespace engine {

// Keeps every shared library loaded so far resident until the process exits.
void PinLoadedLibraries();

}  // namespace engine
