/*
 * Keeps the graphics level in up to three places: the renderer, the session and the saved
 * preferences. SetQuality writes the first two for this run, and Choose adds the save.
 * currentGraphics asks the renderer first, then the session, and falls back to LOW when there is
 * neither.
 */
#include "game/menus/SettingMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "game/state/GameSession.h"

namespace {

constexpr const char* kKey = "GraphicsQuality";

struct GraphicsState {
    SettingMenu::MyGraphics level = SettingMenu::MyGraphics::LOW;
};

}  // namespace

SettingMenu::MyGraphics SettingMenu::currentGraphics() {
    if (engine::Engine::HasCurrent()) {
        if (engine::Renderer* renderer = engine::Engine::Current().GetSystem<engine::Renderer>()) {
            // The cast goes by number, so MyGraphics and engine::RenderQuality must keep the same
            // values in the same order; SetQuality relies on this in the other direction.
            return static_cast<MyGraphics>(static_cast<int>(renderer->quality()));
        }
    }
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Own<GraphicsState>().level : MyGraphics::LOW;
}

const char* SettingMenu::Name(MyGraphics level) {
    switch (level) {
        case MyGraphics::VERYLOW:
            return "VERYLOW";
        case MyGraphics::LOW:
            return "LOW";
        case MyGraphics::MEDIUM:
            return "MEDIUM";
    }
    return "LOW";
}

void SettingMenu::SetQuality(MyGraphics level) {
    engine::Log::Debug(engine::Str("graphics: level ", Name(level)));
    if (GameSession* session = GameSession::Find()) {
        session->Own<GraphicsState>().level = level;
    }
    if (engine::Engine::HasCurrent()) {
        if (engine::Renderer* renderer = engine::Engine::Current().GetSystem<engine::Renderer>()) {
            renderer->SetQuality(static_cast<engine::RenderQuality>(static_cast<int>(level)));
        }
    }
}

void SettingMenu::Choose(MyGraphics level) {
    SetQuality(level);
    engine::Prefs::SetInt(kKey, static_cast<int>(level));
    engine::Prefs::Save();
}

bool SettingMenu::SavedChoice(MyGraphics& out) {
    // -1 stands for no saved choice, and 2 is MEDIUM, the highest level. On false, out is left
    // untouched.
    const int stored = engine::Prefs::GetIntInRange(kKey, -1, -1, 2);
    if (stored < 0) {
        return false;
    }
    out = static_cast<MyGraphics>(stored);
    return true;
}
