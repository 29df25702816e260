#pragma once
// The player profile (state PlayerProfileMenu): a display name typed into a text field (any
// script; kept only when the player leaves through DONE or to the characters) and an avatar
// picked from the catalog's pictures (kept at once). PlayerImageButton is one avatar choice.
// Without a keyboard of one's own the name is typed on the screen's keyboard: it opens from
// the ABC button beside the field (the way a controller gets there), and when a finger taps
// the field; a mouse click leaves the window's own keyboard to type.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/presentation/ScreenKeyboard.h"

class PlayerProfileListner : public engine::Component {
public:
    static constexpr const char* kLayout = "PlayerProfileMenu";

    engine::Ref<engine::Image> playerImage;
    std::string playerName;
    engine::Ref<engine::InputField> nameInput;
    std::vector<engine::Ref<engine::Image>> profileImages;
    std::vector<engine::SpriteRef> sprites;
    engine::Ref<engine::GameObject> screen;

    void SetNameText();
    void SetPlayerImage(const engine::Image& imageBtn);
    void OnClick_Exit();
    void OnClick_CustomizationMenu();
    void OnClick_Keyboard();
    engine::Ref<ScreenKeyboard> keyboard;
    engine::Ref<engine::Text> nameHint;  // why typed text was not all taken
    static constexpr const char* kTooLongText = "16 CHARACTERS AT MOST";
    static constexpr const char* kRefusedCharacterText = "THAT CHARACTER CAN'T BE IN A NAME";
    void ShowNameHint(const char* text);

protected:
    void Awake() override;
    void Start() override;

private:
    void HideNameHint();
    bool leaving_ = false;
};

// One avatar choice on the profile screen.
class PlayerImageButton : public engine::Component {
public:
    engine::Ref<PlayerProfileListner> profileListner;
    void OnClick_ImageBtn();
};
