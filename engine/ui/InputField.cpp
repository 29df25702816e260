/*
 * Holds the contents of a text entry as UTF-8 that has passed the field's content type and
 * character limit. SetText and TypeText both go through Append, which decodes, filters and
 * re-encodes one character at a time, so text_ only receives well-formed sequences. Append raises
 * refusals itself; Changed comes later and refreshes the labels before listeners hear of the new
 * text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Returns false on a malformed sequence
// (i then skips one byte).
bool Decode(std::string_view text, std::size_t& i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        ++i;
        return false;
    }
    // The last byte needed is text[i + extra], so a sequence cut off by the end of the text is
    // refused before the loop reads past it.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are refused like broken bytes.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    out = c;
    return true;
}

// Expects a code point that Decode let through. U+00E9 takes the two-byte branch: 0xC0 | 0x03
// gives C3, 0x80 | 0x29 gives A9.
void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Counts the bytes that are not continuation bytes, which equals the number of characters only in
// well-formed UTF-8.
int CountCodePoints(std::string_view text) {
    int n = 0;
    for (const char ch : text) {
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int InputField::Length() const {
    return CountCodePoints(text_);
}

bool InputField::Accepts(const std::string& text, char32_t c) const {
    switch (contentType) {
        case ContentType::Standard:
            return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F);
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsAsciiDigit(c);
        case ContentType::Name: {
            // One byte is enough to look at: the bytes of a multi-byte character are 0x80 or above
            // and cannot equal a separator.
            const char last = text.empty() ? '\0' : text.back();
            const bool wordStart = text.empty() || last == ' ' || last == '-' || last == '\'';
            if (c == ' ' || c == '-' || c == '\'') {
                return !wordStart;  // no leading or doubled separators
            }
            // Letters of other scripts too; the signs and punctuation blocks are not letters.
            const bool sign = c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
                              (c >= 0x3000 && c <= 0x303F) || (c >= 0x1F000);
            return IsAsciiLetter(c) || (c >= 0xC0 && !sign);
        }
    }
    return false;
}

bool InputField::Append(std::string& text, std::string_view utf8) {
    bool changed = false;
    int length = CountCodePoints(text);
    int broken = 0;
    bool overLimit = false;
    bool refused = false;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        if (!Decode(utf8, i, c)) {
            ++broken;
            continue;
        }
        // Goes on instead of stopping, so broken bytes further along are still counted. Past the
        // limit the content type is no longer asked.
        if (characterLimit > 0 && length >= characterLimit) {
            overLimit = true;
            continue;
        }
        if (!Accepts(text, c)) {
            refused = true;
            continue;
        }
        // Only a to z are raised, and an apostrophe does not start a new word: "o'neil-smith"
        // becomes "O'neil-Smith".
        if (contentType == ContentType::Name && c >= 'a' && c <= 'z') {
            const char last = text.empty() ? ' ' : text.back();
            if (last == ' ' || last == '-') {
                c = c - 'a' + 'A';
            }
        }
        Encode(c, text);
        ++length;
        changed = true;
    }
    if (broken > 0) {
        Log::Error(Str("input field '", gameObject().name(), "': ", broken,
                       " byte(s) of text that is not UTF-8 were dropped"));
    }
    // At most one refusal is raised per call; Character wins when the limit was hit as well.
    if (refused || broken > 0) {
        onRefused.Raise(Refusal::Character);
    } else if (overLimit) {
        onRefused.Raise(Refusal::Limit);
    }
    return changed;
}

// Filters into a fresh string, so the limit and the Name rules start from an empty field. While
// onRefused runs, text() still returns the old text.
void InputField::SetText(std::string_view text) {
    std::string accepted;
    Append(accepted, text);
    if (accepted != text_) {
        text_ = std::move(accepted);
        Changed();
    }
}

void InputField::TypeText(std::string_view utf8) {
    if (Append(text_, utf8)) {
        Changed();
    }
}

void InputField::Backspace() {
    if (text_.empty()) {
        return;
    }
    // Steps back over continuation bytes to remove a whole code point: for C3 A9 cut moves from A9
    // to C3, and both go.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text_.erase(cut);
    Changed();
}

void InputField::Changed() {
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::Refresh() {
    if (Text* shown = textComponent.Get()) {
        shown->richText = false;  // typed '<' must not turn into markup
        shown->text = text_;
    }
    if (Text* hint = placeholder.Get()) {
        hint->SetEnabled(text_.empty());
    }
}

// Brings the labels in line with the text before any change has happened.
void InputField::Start() {
    Refresh();
}

void InputField::OnDisable() {
    focused_ = false;
}

bool InputField::OnPointerDown(const PointerEvent& event) {
    onPress.Raise(event.pointerId);
    return true;
}

}  // namespace engine
