#pragma once
// A two-camera switch: the second camera starts switched off; SwitchCamera only counts which
// of the two is meant.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CameraManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> camera1, camera2;
    int camPtr = 0;

    void SwitchCamera() { camPtr = (camPtr + 1) % 2; }

protected:
    void Start() override {
        if (engine::GameObject* second = camera2.Get()) {
            second->SetActive(false);
        }
    }
};
