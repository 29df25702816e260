/*
 * Draws the diagnostics window from components that live on an engine object of their own. Toggle
 * and Draw both go through EnsureReadouts, so the readouts exist before they are read, and Draw
 * then hands over to DrawTuning, which passes button presses and slider changes to the current
 * Testing instance.
 */
#include "app/DiagnosticsOverlay.h"

#include <imgui.h>

#include "engine/core/Time.h"
#include "game/match/Testing.h"

void DiagnosticsOverlay::Toggle() {
    shown_ = !shown_;
    if (shown_) {
        EnsureReadouts();
    }
}

// Does nothing while all three references are set, which is why Draw can call it in each shown
// frame.
void DiagnosticsOverlay::EnsureReadouts() {
    if (fps_ && counter_ && watch_) {
        return;
    }
    engine::GameObject& object = engine_.CreateObject("Diagnostics");
    engine_.DontDestroyOnLoad(object);
    FPSDisplay& fps = object.AddComponent<FPSDisplay>();
    fps.followTimeScale = false;  // a paused match or a result screen still draws its frames
    fps_ = fps;
    counter_ = object.AddComponent<FPSCounter>();
    watch_ = object.AddComponent<TestingEnviroment::StopWatch>();
}

void DiagnosticsOverlay::Draw() {
    if (!shown_) {
        return;
    }
    EnsureReadouts();
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // ImGui clears shown_ when the window's close button is pressed, so the next Draw returns
    // early without a call to Toggle.
    if (ImGui::Begin("Diagnostics (I)", &shown_, ImGuiWindowFlags_AlwaysAutoResize)) {
        if (const FPSDisplay* fps = fps_.Get()) {
            ImGui::Text("%s averaged", fps->label().c_str());
        }
        if (const FPSCounter* counter = counter_.Get()) {
            ImGui::Text("%.0f FPS now, frame %.2f ms", static_cast<double>(counter->count),
                        static_cast<double>(engine::Time::unscaledDeltaTime() * 1000));
        }
        if (TestingEnviroment::StopWatch* watch = watch_.Get()) {
            if (ImGui::Button(watch->startEndLabel())) {
                watch->Toggle();
            }
            ImGui::SameLine();
            ImGui::TextUnformatted(watch->timerLabel().c_str());
        }
        DrawTuning();
    }
    // ImGui needs End after Begin even when Begin returns false, so this stays outside the
    // condition.
    ImGui::End();
}

void DiagnosticsOverlay::DrawTuning() {
    Testing* tuning = Testing::instance();
    if (tuning == nullptr) {
        ImGui::TextDisabled("The tuning panel works in a match.");
        return;
    }
    ImGui::Separator();
    // The checkbox edits a copy, so that the switch itself goes through SetEnabled.
    bool on = tuning->enableTesting;
    if (ImGui::Checkbox("Tune the match", &on)) {
        tuning->SetEnabled(on);
    }
    ImGui::SameLine();
    if (ImGui::Button(tuning->PauseResumeText())) {
        tuning->TogglePause();
    }
    ImGui::SameLine();
    if (ImGui::Button("Restart")) {
        tuning->Restart();
        return;  // the panel goes with the scene
    }
    ImGui::SameLine();
    if (ImGui::Button(tuning->isSettingsOpen ? "Hide values" : "Values")) {
        tuning->ToggleSettings();
    }
    if (!tuning->isSettingsOpen) {
        return;
    }
    if (!tuning->enableTesting) {
        ImGui::TextDisabled("Values act on the match while tuning is on.");
    }
    bool changed = false;
    for (int i = 0; i < Testing::kValues; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The |= evaluates its right side even once changed is true; a short-circuiting || would
        // leave out the sliders after the one being moved. The match is then told once, after the
        // loop.
        changed |= ImGui::SliderFloat(Testing::kNames[i], &tuning->sliders[at], 0,
                                      tuning->sliderMax[at], "%.2f");
    }
    if (changed) {
        tuning->OnVariableValueChanged();
    }
}
