#pragma once
// Types a label's text out one character at a time on real time, then shows the buttons that
// follow it. The text is whatever the label holds when the typewriter is enabled.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UI2DTextTypeWriter : public engine::Component {
public:
    // --- scene data
    engine::Ref<engine::Text> txt;
    float delay = 0.125f;  // seconds of real time after each character
    bool hasSound = false;
    engine::AudioClipPtr typeSound;  // kept with the scene; the typing itself is silent
    engine::Ref<engine::GameObject> dialogue;
    engine::Ref<engine::GameObject> Buttons;
    engine::Ref<engine::GameObject> continueBtn;

    // --- run time
    std::string story;
    engine::Ref<engine::AudioSource> audioSource;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PlayText();
    void Finish();

    engine::RoutineId typing_ = 0;
    bool typingNow_ = false;
    // Typing was cut off: the label holds only the start of story, so the next enable types
    // story again instead of taking the cut text for the whole.
    bool interrupted_ = false;
};
