#pragma once
// The splash: once it is first active it waits its delay of real time, then loads the next
// scene ("Menus" unless set otherwise). A save without a finished tutorial has the menus open
// on the tutorial match.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

class SceneLoader : public engine::Component {
public:
    std::string sceneName = "Menus";
    float delay = 2;  // seconds of real time

protected:
    void Start() override;

private:
    engine::Routine LoadAfterDelay();
};
