#pragma once
// Puts the ad framework into a run: with --ads house the controller on the house network (its
// creatives drawn by the game), the app-open launcher, the analytics and the toasts; with
// --ads none nothing at all but the toasts, so that every caller meets an absent controller.

#include <string>

class GameSession;

namespace AdSetup {

// Before the first scene loads. timeline: print every ad shown and every reward paid.
void Start(const std::string& network, bool timeline, GameSession& session);

}  // namespace AdSetup
