#pragma once
// The join screen of a match between two people on one machine (state TwoPlayerJoin): each
// person presses a button of their own device and takes the next free seat, the screen shows
// who plays with what and that device's keys, and PLAY starts the match once both seats are
// taken; BACK returns to the main menu with the seats emptied. The devices themselves are read
// by the app (it writes the session's SeatAssignment); this screen only shows and goes on.
// The screen's look is data/screens/TwoPlayerJoin.json.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class TwoPlayerJoinListner : public engine::Component {
public:
    static constexpr const char* kLayout = "TwoPlayerJoin";

    engine::Ref<engine::GameObject> screen;
    std::array<engine::Ref<engine::Text>, 2> deviceText, keysText;
    engine::Ref<engine::Button> playBtn;

    void OnClick_Play();
    void OnClick_Back();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool leaving_ = false;
};
