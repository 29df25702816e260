#pragma once
// A keyboard drawn on the screen for a text field, for a player with no keyboard of their own:
// a controller (the focus ring walks the keys, pad A presses) or a finger. Keys type UTF-8
// into the field as a physical keyboard's text would, so the field's limits hold; DEL takes
// off the last whole character. Pages: capitals, small letters, and accented letters
// (Latin-1, what the game's font draws). DONE, or pad B / Esc, closes it.
//
// Attach to the screen that owns the field; the keyboard's sheet is built below parent,
// hidden until Open.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

class ScreenKeyboard : public engine::Component {
public:
    static constexpr const char* kLayout = "ScreenKeyboard";
    static constexpr int kCharacterKeys = 39;  // four rows of ten, less DEL

    engine::Ref<engine::InputField> target;
    engine::Ref<engine::Button> returnTo;  // where the focus ring goes back on closing
    engine::Ref<engine::GameObject> sheet;

    // Builds the sheet under parent (once).
    void Build(engine::GameObject& parent);
    // Shows the keys; with the focus ring in use (a controller) it moves onto the first key.
    void Open();
    void Close();
    bool isOpen() const;

    // The key showing this label on the current page, or nullptr.
    engine::Button* Key(std::string_view label) const;
    // What key i types on the current page.
    std::string KeyText(int i) const;

    void Press(int key);
    void Delete();
    void Space();
    void ToggleCase();
    void ToggleAccents();

    // Closes the open keyboard, if there is one; true when it did (Back closes it first).
    static bool CloseOpen();

private:
    void ShowLabels();
    void Type(const std::string& utf8);
    bool lower_ = false;
    bool accents_ = false;
    std::array<engine::Ref<engine::Button>, kCharacterKeys> keys_;
};
