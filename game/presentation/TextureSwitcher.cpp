#include "game/presentation/TextureSwitcher.h"

void TextureSwitcher::OnEnable() {
    StartCrowd();
}

void TextureSwitcher::StartCrowd() {
    // One flipbook at a time: enabling again restarts it instead of running a second one.
    StopCrowd();
    routine_ = StartCoroutine(SwitchTexture());
}

void TextureSwitcher::StopCrowd() {
    if (routine_ != 0) {
        StopCoroutine(routine_);
        routine_ = 0;
    }
}

engine::Routine TextureSwitcher::SwitchTexture() {
    while (true) {
        co_await engine::WaitForSeconds(DelayInSwitch);
        if (index < static_cast<int>(crowd.size())) {
            ShowPicture(index);
            ++index;
        } else {
            index = 0;
            ShowPicture(0);
        }
    }
}

void TextureSwitcher::ShowPicture(int picture) {
    // Without pictures or a material there is nothing to flip.
    if (CrowdMat && picture < static_cast<int>(crowd.size())) {
        CrowdMat->mainTexture = crowd[picture];
    }
}
