#pragma once
// The loading screen: every trip between the menus and a match goes through it. Leaving a match
// it waits a moment and loads the menus; leaving the menus (or going on to the next knockout
// match or a versus rematch) it loads the match and marks the state GamePlay. Its strip shows
// how far the load has come. The screen's look is data/screens/LoadingMenu.json.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"

class LoadingListner : public engine::Component {
public:
    static constexpr const char* kLayout = "LoadingMenu";
    float delayTime = 2;  // seconds of real time before a match's way back to the menus

    // How far the scene being loaded has come, 0..1 (0 before it starts).
    float progress() const;

protected:
    // The layout is built under this screen's root the moment the screen is created.
    void Awake() override;
    // The trip starts on the screen's first frame.
    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine LoadNext();

    engine::Ref<engine::GameObject> screen_;
    engine::Ref<engine::RectTransform> fill_;
    std::shared_ptr<engine::AsyncOperation> loading_;
};
