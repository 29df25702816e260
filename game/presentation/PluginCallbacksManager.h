#pragma once
// Short-lived toasts: a line of text near the bottom of the screen for 1.5 s of real time, one
// at a time (a second toast while one shows is dropped, so two failed ad requests in a row
// show one message). The screens' "No Video Ad Available" goes through it. One per run; it
// survives scene loads, and a second copy removes itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PluginCallbacksManager : public engine::Component {
public:
    static constexpr const char* kLayout = "Toast";
    static constexpr float kToastSeconds = 1.5f;

    static PluginCallbacksManager* instance();
    // The live manager, made on its own persistent object when there is none.
    static PluginCallbacksManager& Create();
    // Through the live manager, when there is one.
    static void Toast(const std::string& text);

    // pos: where the caller wants it; the toast keeps to its strip of the screen whatever the
    // caller's layout, so it never lands on a control. Ignored while a toast shows.
    void ShowToast(engine::Transform* pos, const std::string& text);
    engine::Ref<engine::GameObject> toastShown() const { return _toast; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Expire();
    engine::Ref<engine::GameObject> _toast;
    bool published_ = false;
};
