#include "app/RandomInput.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace {

constexpr int kPointer = 7;  // a finger of its own
constexpr std::array<const char*, 16> kKeys = {
    "left",  "right", "up", "down", "return", "escape", "j", "k",
    "space", "1",     "2",  "3",    "4",      "e",      "c", "pad_a",
};

}  // namespace

void RandomInput::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

engine::Vec2 RandomInput::AnyPoint() {
    return {Uniform(0, static_cast<float>(engine::Canvas::kReferenceWidth)),
            Uniform(0, static_cast<float>(engine::Canvas::kReferenceHeight))};
}

void RandomInput::Update() {
    auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    if (ui == nullptr) {
        return;
    }
    // Headless, nobody else starts the input's frame: a key's "went down" lasts one frame.
    engine::Input::NewFrame();
    if (dragFrames_ > 0) {
        dragAt_ = {dragAt_.x + dragStep_.x, dragAt_.y + dragStep_.y};
        if (--dragFrames_ == 0) {
            ui->PointerUp(kPointer, dragAt_);
        } else {
            ui->PointerMove(kPointer, dragAt_);
        }
    } else {
        const float roll = Uniform(0, 1);
        if (roll < 0.08f) {
            // A tap: down now, up on the next frame.
            dragAt_ = AnyPoint();
            dragStep_ = {};
            dragFrames_ = 1;
            ui->PointerDown(kPointer, dragAt_);
            ++taps_;
        } else if (roll < 0.10f) {
            // Now and then a button that is there, so the run gets around the screens rather
            // than tapping the background of one.
            const auto buttons = engine::Engine::Current().FindObjectsOfType<engine::Button>();
            if (!buttons.empty()) {
                engine::Button* button =
                    buttons[static_cast<std::size_t>(Uniform(0, buttons.size() - 0.01f))];
                if (button->interactable() && ui->Tap(*button)) {
                    ++taps_;
                }
            }
        } else if (roll < 0.13f) {
            // A drag of up to a second, the joystick's kind of gesture.
            dragAt_ = AnyPoint();
            dragFrames_ = static_cast<int>(Uniform(2, 60));
            dragStep_ = {Uniform(-20, 20), Uniform(-20, 20)};
            ui->PointerDown(kPointer, dragAt_);
            ++taps_;
        }
    }
    if (keyFrames_ > 0 && --keyFrames_ == 0) {
        engine::Input::SetKey(heldKey_, false);
    } else if (keyFrames_ == 0 && Uniform(0, 1) < 0.05f) {
        heldKey_ = kKeys[static_cast<std::size_t>(Uniform(0, kKeys.size() - 0.01f))];
        keyFrames_ = static_cast<int>(Uniform(1, 40));
        engine::Input::SetKey(heldKey_, true);
        ++keys_;
    }
    if (Uniform(0, 1) < 0.02f) {
        engine::Input::SetAxis("Horizontal", Uniform(-1, 1));
        engine::Input::SetAxis("Vertical", Uniform(-1, 1));
    }
}
