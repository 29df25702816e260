/*
 * Hands out the build's version and commit macros, alone or joined in one line.
 */
#include "app/Version.h"

#include "BuildInfo.h"

namespace Version {

const char* Number() {
    return PD_VERSION;
}

const char* Commit() {
    return PD_COMMIT;
}

std::string Line() {
    return std::string("pitch-duel ") + Number() + " (commit " + Commit() + ")";
}

}  // namespace Version
