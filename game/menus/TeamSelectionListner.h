#pragma once
// Team selection (TeamSelectionMenu): one flag per team; the chosen team's flag stands beside
// the user and its kit dresses the user's footballer. Play is enabled once a team is chosen,
// and goes on to the way of playing chosen on the main menu: the knockout's bracket (through
// the power shop when the user has holders), or the match. Opened from the settings' team
// change it only changes the team: Play has no label, the chosen flag says "SELECTED", and
// Play returns to the settings.
//
// The menu model is not drawn yet.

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
    engine::Ref<engine::GameObject> playBtnTxt;
    engine::Ref<engine::GameObject> selectText;

    void SelectFlag(int team);
    void OnClick_Play();
    void OnClick_Exit();

protected:
    void Awake() override;

private:
    void ResetFlags();
    void MarkSelected(engine::GameObject& flag, const char* text);
    bool leaving_ = false;
    bool fromSettings_ = false;
};
