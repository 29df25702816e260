#pragma once
// Team selection (TeamSelectionMenu): one flag per team; the chosen team's flag stands beside
// the user and its kit dresses the user's footballer. Play is enabled once a team is chosen,
// and goes on to the way of playing chosen on the main menu: the knockout's bracket (through
// the power shop when the user has holders), or the match.
//
// This is the part of the screen the modes need: the flags, the tick, and Play. The menu
// model and the change of team from the settings are not drawn yet.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class TeamSelectionListner : public engine::Component {
public:
    static constexpr const char* kLayout = "TeamSelectionMenu";
    static constexpr int kTeams = 16;

    engine::Ref<engine::GameObject> screen;
    std::array<engine::Ref<engine::GameObject>, kTeams> flagBtn;
    engine::Ref<engine::GameObject> playBtn;

    void SelectFlag(int team);
    void OnClick_Play();
    void OnClick_Exit();

protected:
    void Awake() override;

private:
    void ResetFlags();
    bool leaving_ = false;
};
