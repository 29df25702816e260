#pragma once
// The crowd flipbook: while enabled, the crowd's shared material shows the next picture of
// crowd every DelayInSwitch seconds of game time (the crowd stands still while play is
// frozen). After the last picture it returns to the first, which then stays for two periods.

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

class TextureSwitcher : public engine::Component {
public:
    // --- scene data
    engine::MaterialRef CrowdMat;
    std::vector<engine::TextureRef> crowd;
    float DelayInSwitch = 0.5f;

    // --- run time
    int index = 0;

    void StartCrowd();
    void StopCrowd();

protected:
    void OnEnable() override;

private:
    engine::Routine SwitchTexture();
    void ShowPicture(int picture);

    engine::RoutineId routine_ = 0;
};
