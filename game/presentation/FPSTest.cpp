/*
 * Feeds the inherited averaging and copies its result to a text component.
 */
#include "game/presentation/FPSTest.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void FPSTest::Update() {
    totalTime += engine::Time::unscaledDeltaTime();
    // Sample is called directly, not through the base Update, so followTimeScale has no effect
    // here.
    Sample(engine::Time::unscaledDeltaTime(), engine::Time::timeScale());
    fpsRate = fps;
    if (engine::Text* text = gameObject().GetComponent<engine::Text>()) {
        char line[32];
        std::snprintf(line, sizeof line, "FPS = %.2f", static_cast<double>(fpsRate));
        text->text = line;
    }
}
