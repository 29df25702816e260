#pragma once
// Puts the ad framework into a run: with --ads house the controller on the house network (its
// creatives drawn by the game), the app-open launcher, the analytics and the toasts; with
// --ads none nothing at all but the toasts, so that every caller meets an absent controller.

#include <string>

class GameSession;

namespace AdSetup {

// Where the remote settings, the analytics and the device facts come from. Empty addresses
// take the settings of data/ads/remote.json; an empty profile, the machine itself.
struct Remote {
    std::string remoteConfig;
    std::string analyticsUrl;
    std::string deviceProfile;
    // The run is on the virtual clock (headless): the workers' answers are waited for at the
    // frame they are due, so the same seed gives the same run under any load.
    bool virtualClock = false;
};

// Before the first scene loads. timeline: print every ad shown and every reward paid.
void Start(const std::string& network, bool timeline, GameSession& session,
           const Remote& remote = {});

}  // namespace AdSetup
