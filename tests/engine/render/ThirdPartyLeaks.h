#pragma once

namespace testing_support {

// Keeps every shared library loaded so far resident until the process exits.
void PinLoadedLibraries();

}  // namespace testing_support
