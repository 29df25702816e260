#pragma once
// Shows the app-open ad when the game's window comes back after the player was away for at
// least minAwaySeconds of real time (focus lost and regained, or the system's background and
// foreground), unless the window came back from one of the controller's own full-screen ads.

#include "game/ads/Singleton.h"

class AppOpenAdLauncher : public Singleton<AppOpenAdLauncher> {
public:
    float minAwaySeconds = 30;

    void AwakeOpen();
    // paused: the window went away (true) or came back (false).
    void OnApplicationPause(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    double awaySince_ = -1;
    bool subscribed_ = false;
};
