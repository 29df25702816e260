#pragma once
// A one-line text entry. A pointer going down on it focuses it; while focused the UISystem
// hands it typed characters (UTF-8) and backspaces; it loses focus on Submit (enter), on a
// pointer going down elsewhere, or by UISystem::ClearFocus, and then raises onEndEdit. Text
// always goes in at the end (there is no caret to move).
//
// Every way in (typing and SetText alike) keeps the content type and the character limit, so
// text() always holds acceptable text:
//   Standard     - any printable character, no line breaks or control characters;
//   Alphanumeric - ASCII letters and digits;
//   Name         - letters (any script), spaces, apostrophes and hyphens; each word starts
//                  with a capital, no leading or doubled spaces.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField final : public PointerTarget {
public:
    enum class ContentType { Standard, Alphanumeric, Name };
    // Why typed or set text was not all taken.
    enum class Refusal { Limit, Character };

    Ref<Text> textComponent;  // shows the text
    Ref<Text> placeholder;    // shown (enabled) only while the text is empty
    int characterLimit = 0;   // in characters (code points); 0 = no limit
    ContentType contentType = ContentType::Standard;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    // A pointer went down on the field, with its id (the window's mouse is 0, a finger above):
    // a screen can tell a finger's tap, which wants an on-screen keyboard, from a click.
    Event<int> onPress;
    // Some of the text given was dropped: past the limit, or characters the field refuses
    // (its content type's, control characters, bytes that are not UTF-8).
    Event<Refusal> onRefused;

    const std::string& text() const { return text_; }
    // Replaces the text; characters the content type refuses are dropped, the rest cut to
    // the limit. Raises onValueChanged when the text changes.
    void SetText(std::string_view text);
    bool isFocused() const { return focused_; }
    // Number of characters (code points) in the text.
    int Length() const;

    // Input while focused; the UISystem calls these, tests and tools may too.
    void TypeText(std::string_view utf8);
    void Backspace();

protected:
    void Start() override;
    void OnDisable() override;
    bool OnPointerDown(const PointerEvent& event) override;

private:
    friend class UISystem;
    // Appends what may be appended of utf8 to text; false when nothing changed.
    bool Append(std::string& text, std::string_view utf8);
    bool Accepts(const std::string& text, char32_t c) const;
    void Changed();
    void Refresh();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
