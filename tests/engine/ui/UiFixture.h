/*
 * Gives interface tests an engine whose UISystem and canvas exist before the test body runs. The
 * builders stack on one another: a button is made from an image, which is made from a plain object
 * placed under a parent.
 */
#pragma once
// A running engine with a UISystem and one canvas, plus builders for interface objects.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    // The references are bound in the order the members are declared, so engine is built first and
    // canvasObject exists before canvas is added to it.
    UiFixture()
        : ui(engine.AddSystem<engine::UISystem>()),
          canvasObject(engine.CreateObject("Canvas")),
          canvas(canvasObject.AddComponent<engine::Canvas>()) {}

    // An object with a RectTransform of a fixed size under parent (the canvas by default).
    engine::GameObject& Make(const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                             engine::Vec2 position = {}, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine.CreateObject(name);
        o.transform().SetParent(&(parent != nullptr ? *parent : canvasObject).transform(), false);
        engine::RectTransform::Of(o).SetFixed(anchor, size, position);
        return o;
    }
    engine::Image& MakeImage(const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                             engine::Vec2 position = {}, engine::GameObject* parent = nullptr) {
        return Make(name, anchor, size, position, parent).AddComponent<engine::Image>();
    }
    // A button counting its events.
    struct Counted {
        engine::Button* button;
        int clicks = 0, presses = 0, releases = 0;
    };
    Counted& MakeButton(const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                        engine::Vec2 position = {}, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = MakeImage(name, anchor, size, position, parent).gameObject();
        // The callbacks capture this element by reference. A deque keeps references to its
        // elements valid when more are added at the end, so a test can make further buttons and
        // keep using earlier ones.
        auto& c = counted_.emplace_back(Counted{&o.AddComponent<engine::Button>()});
        c.button->onClick.Add([&c] { ++c.clicks; });
        c.button->onPress.Add([&c] { ++c.presses; });
        c.button->onRelease.Add([&c] { ++c.releases; });
        return c;
    }
    engine::Vec2 Centre(const engine::Component& widget) {
        engine::Vec2 c;
        // A failed expectation marks the test as failed but does not stop it, so the caller still
        // gets a value back.
        EXPECT_TRUE(ui.ScreenCentre(widget, c));
        return c;
    }

    // Must stay the first member, since the references below refer to things it creates.
    engine::Engine engine;
    engine::UISystem& ui;
    engine::GameObject& canvasObject;
    engine::Canvas& canvas;

private:
    std::deque<Counted> counted_;  // stable addresses for the counters
};

}  // namespace ui_test
