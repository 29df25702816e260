#pragma once
// What this build of the game is: the project's version and the commit it was built from
// ("+changes" when it held edits not yet committed; "unknown" outside a checkout).

#include <string>

namespace Version {

const char* Number();
const char* Commit();
// "pitch-duel 0.1 (commit 0123456789ab)", the line --version prints.
std::string Line();

}  // namespace Version
