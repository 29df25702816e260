#include "app/MatchKeys.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/match/HudButtonListener.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"
#include "game/state/GameSession.h"

namespace {

// Held now, or pressed and already let go since the last frame.
bool AnyKeyOrTap(std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [](const char* k) {
        return engine::Input::GetKey(k) || engine::Input::GetKeyDown(k);
    });
}

bool AnyKeyDown(std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](const char* k) { return engine::Input::GetKeyDown(k); });
}

}  // namespace

void MatchKeys::Reset() {
    shoot_ = {};
    slide_ = {};
    cardManager_.Reset();
}

void MatchKeys::Update(engine::Engine& engine) {
    HudButtonListener* hud = HudButtonListener::instance();
    if (hud != nullptr && AnyKeyDown({"escape", "pad_start"})) {
        hud->OnClick_PauseBtn();
    }
    // Under a pause screen the match takes no keys, as it takes no fingers.
    const GameSession* session = GameSession::Find();
    const bool covered =
        session != nullptr && (session->currentState == MenuState::PauseMenu ||
                               session->currentState == MenuState::VSModePauseMenu);
    const bool live = hud != nullptr && !hud->paused() && !covered;
    HoldButton(engine, shoot_, live ? hud->shootBtn : engine::Ref<engine::GameObject>{},
               live && AnyKeyOrTap({"j", "space", "pad_a"}), kShootKeyPointer);
    HoldButton(engine, slide_, live ? hud->slideBtn : engine::Ref<engine::GameObject>{},
               live && AnyKeyOrTap({"k", "l", "pad_b"}), kSlideKeyPointer);
    if (live) {
        TapPowerKeys(engine, *hud);
    }
}

void MatchKeys::HoldButton(engine::Engine& engine, KeyHold& hold,
                           const engine::Ref<engine::GameObject>& object, bool held,
                           int pointerId) {
    auto* ui = engine.GetSystem<engine::UISystem>();
    if (ui == nullptr) {
        return;
    }
    if (held && !hold.active) {
        // Keeps trying while the key is down, so holding shoot before the button shows up
        // starts the charge the moment it does.
        engine::Button* button = object && object->activeInHierarchy()
                                     ? object->GetComponent<engine::Button>()
                                     : nullptr;
        if (button != nullptr && ui->Press(*button, pointerId)) {
            hold.button = *button;
            hold.active = true;
        }
    } else if (!held && hold.active) {
        if (engine::Button* button = hold.button.Get()) {
            ui->Release(*button, pointerId);
        } else {
            ui->ReleasePointer(pointerId);
        }
        hold = {};
    } else if (hold.active && !hold.button) {
        // The button went away under the key (scene change): its press is over.
        ui->ReleasePointer(pointerId);
        hold = {};
    }
}

// Cards 1-4 on the number keys (X, Y and the shoulders on a controller), the field power-up
// button on E (a click of the right stick), the camera viewpoint on C (Back).
void MatchKeys::TapPowerKeys(engine::Engine& engine, HudButtonListener& hud) {
    auto* ui = engine.GetSystem<engine::UISystem>();
    const auto tap = [&](engine::GameObject* object) {
        if (ui != nullptr && object != nullptr && object->activeInHierarchy()) {
            if (auto* button = object->GetComponent<engine::Button>()) {
                ui->Tap(*button, kPowerKeyPointer);
            }
        }
    };
    const std::initializer_list<const char*> cardKeys[] = {{"1", "keypad 1", "pad_x"},
                                                           {"2", "keypad 2", "pad_y"},
                                                           {"3", "keypad 3", "pad_lb"},
                                                           {"4", "keypad 4", "pad_rb"}};
    if (!cardManager_) {
        cardManager_ = engine.FindObjectOfType<PowerCardManager>();
    }
    if (const PowerCardManager* cards = cardManager_.Get()) {
        const std::vector<PowerCard*> held = cards->Cards();
        for (std::size_t i = 0; i < held.size() && i < 4; ++i) {
            if (AnyKeyDown(cardKeys[i])) {
                tap(&held[i]->gameObject());
            }
        }
    }
    if (AnyKeyDown({"e", "pad_rs"})) {
        for (const auto* b : {&hud.freezeBtn, &hud.freezeGKBtn, &hud.powerSnatchBtn}) {
            tap(b->Get());
        }
    }
    if (AnyKeyDown({"c", "pad_back"})) {
        tap(engine.Find("CameraBtn"));  // a rare key: looking it up then is fine
    }
}
