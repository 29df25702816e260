/*
 * Builds a hidden sheet of keys from a layout and passes their presses on to the target field. The
 * flags lower_ and accents_ choose the page; KeyText derives from them both what a key types and
 * what it shows, so a change of either must be followed by ShowLabels. Build has to succeed before
 * Open has any effect. Showing remembers the keyboard opened last, which lets CloseOpen close it
 * without knowing its screen.
 */
#include "game/presentation/ScreenKeyboard.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/presentation/ButtonFocus.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"

namespace {

// Four rows of ten, the last one's tenth place taken by DEL. Capitals as UTF-8.
constexpr const char* kLetters[ScreenKeyboard::kCharacterKeys] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",  //
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",  //
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "'",  //
    "Z", "X", "C", "V", "B", "N", "M", "-", "."};
constexpr const char* kAccents[ScreenKeyboard::kCharacterKeys] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",  //
    "Á", "É", "Í", "Ó", "Ú", "À", "È", "Ì", "Ò", "Ù",  //
    "Â", "Ê", "Î", "Ô", "Û", "Ä", "Ë", "Ï", "Ö", "Ü",  //
    "Ñ", "Ç", "Å", "Ø", "Æ", "Ã", "Õ", "Ý", "ß"};

// The small letter of a capital: ASCII, and the Latin-1 capitals (U+00C0..U+00DE, less the
// multiplication sign) two bytes apart from theirs by 0x20 in the second byte.
std::string Lower(std::string_view capital) {
    std::string out(capital);
    if (out.size() == 1 && out[0] >= 'A' && out[0] <= 'Z') {
        out[0] = static_cast<char>(out[0] - 'A' + 'a');
    } else if (out.size() == 2 && static_cast<unsigned char>(out[0]) == 0xC3) {
        const auto second = static_cast<unsigned char>(out[1]);
        // É is C3 89 and becomes C3 A9, é. The ß is C3 9F, just past the range, and is returned
        // unchanged, so it reads the same on both accented pages.
        if (second >= 0x80 && second <= 0x9E && second != 0x97) {
            out[1] = static_cast<char>(second + 0x20);
        }
    }
    return out;
}

// The keyboard showing now: a handle, so a closed screen's keyboard reads as none.
engine::Ref<ScreenKeyboard>& Showing() {
    static engine::Ref<ScreenKeyboard> open;
    return open;
}

void Label(engine::Button* key, const std::string& text) {
    if (key == nullptr) {
        return;
    }
    if (engine::Transform* label = key->transform().Find("Label")) {
        if (auto* shown = label->gameObject().GetComponent<engine::Text>()) {
            shown->text = text;
            // A key shows its character as it is, never read as markup.
            shown->richText = false;
        }
    }
}

}  // namespace

void ScreenKeyboard::Build(engine::GameObject& parent) {
    if (sheet) {
        return;
    }
    // The handlers hold a handle instead of this: the sheet hangs under parent and may outlive the
    // component, and a press then does nothing.
    const engine::Ref<ScreenKeyboard> self(this);
    const auto call = [self](void (ScreenKeyboard::*method)()) {
        return [self, method] {
            if (ScreenKeyboard* live = self.Get()) {
                (live->*method)();
            }
        };
    };
    ScreenLayout::Handlers handlers;
    for (int i = 0; i < kCharacterKeys; ++i) {
        handlers.Add("OnClick_Key_" + std::to_string(i), [self, i] {
            if (ScreenKeyboard* live = self.Get()) {
                live->Press(i);
            }
        });
    }
    handlers.Add("OnClick_Key_DEL", call(&ScreenKeyboard::Delete))
        .Add("OnClick_Key_SPACE", call(&ScreenKeyboard::Space))
        .Add("OnClick_Key_CASE", call(&ScreenKeyboard::ToggleCase))
        .Add("OnClick_Key_ACCENTS", call(&ScreenKeyboard::ToggleAccents))
        .Add("OnClick_Key_DONE", call(&ScreenKeyboard::Close));
    sheet = ScreenLayout::Load(kLayout).Build(handlers);
    // After a failed build sheet stays empty, which makes Open and Close do nothing and lets a
    // later Build try again.
    if (!sheet) {
        return;
    }
    sheet->transform().SetParent(&parent.transform(), false);
    for (int i = 0; i < kCharacterKeys; ++i) {
        keys_[static_cast<std::size_t>(i)] =
            ScreenLayout::Find<engine::Button>(sheet, "Sheet/Key_" + std::to_string(i));
    }
    sheet->SetActive(false);
    ShowLabels();
}

bool ScreenKeyboard::isOpen() const {
    return sheet && sheet->activeSelf();
}

void ScreenKeyboard::Open() {
    if (!sheet) {
        return;
    }
    sheet->SetActive(true);
    Showing() = engine::Ref<ScreenKeyboard>(this);
    // A controller's ring (shown once it has moved) goes onto the keys.
    if (ButtonFocus* focus = engine::Engine::Current().FindObjectOfType<ButtonFocus>()) {
        if (focus->focused) {
            if (engine::Button* first = keys_[0].Get()) {
                focus->FocusOn(*first);
            }
        }
    }
}

void ScreenKeyboard::Close() {
    if (!isOpen()) {
        return;
    }
    // Only the sheet is hidden. The page flags stay, so the keyboard opens next time on the page
    // it was left on.
    sheet->SetActive(false);
    // Another keyboard may have been opened since; closing this one must not forget that one.
    if (Showing().Get() == this) {
        Showing().Reset();
    }
    if (ButtonFocus* focus = engine::Engine::Current().FindObjectOfType<ButtonFocus>()) {
        if (engine::Button* back = returnTo.Get(); back != nullptr && focus->focused) {
            focus->FocusOn(*back);
        }
    }
}

// False tells the caller that there was nothing to close here, so Back can go on to its usual
// work.
bool ScreenKeyboard::CloseOpen() {
    ScreenKeyboard* open = Showing().Get();
    if (open == nullptr || !open->isOpen()) {
        return false;
    }
    GameSFX::PlayerButtonSound();
    open->Close();
    return true;
}

std::string ScreenKeyboard::KeyText(int i) const {
    if (i < 0 || i >= kCharacterKeys) {
        return {};
    }
    // Both tables share one index, so a key keeps its place when the page changes: key 10 is Q, q,
    // Á or á.
    const char* capital = (accents_ ? kAccents : kLetters)[i];
    return lower_ ? Lower(capital) : std::string(capital);
}

engine::Button* ScreenKeyboard::Key(std::string_view label) const {
    for (int i = 0; i < kCharacterKeys; ++i) {
        // The match is against the page now showing: on the capitals page "Q" finds a key and "q"
        // finds none. The special keys are found by fixed names on every page, whatever their
        // labels say.
        if (KeyText(i) == label) {
            return keys_[static_cast<std::size_t>(i)].Get();
        }
    }
    for (const char* special : {"DEL", "SPACE", "CASE", "ACCENTS", "DONE"}) {
        if (label == special) {
            return ScreenLayout::Find<engine::Button>(sheet, std::string("Sheet/Key_") + special)
                .Get();
        }
    }
    return nullptr;
}

void ScreenKeyboard::ShowLabels() {
    for (int i = 0; i < kCharacterKeys; ++i) {
        Label(keys_[static_cast<std::size_t>(i)].Get(), KeyText(i));
    }
    // Each toggle names the page it leads to.
    Label(Key("CASE"), lower_ ? "ABC" : "abc");
    // The accents key keeps the current case: from small plain letters it offers àéñ, from
    // accented capitals A-Z.
    Label(Key("ACCENTS"), accents_ ? (lower_ ? "a-z" : "A-Z") : (lower_ ? "àéñ" : "ÀÉÑ"));
}

void ScreenKeyboard::Type(const std::string& utf8) {
    // The click sounds even when there is no field to type into.
    GameSFX::PlayerButtonSound();
    if (engine::InputField* field = target.Get()) {
        field->TypeText(utf8);
    }
}

void ScreenKeyboard::Press(int key) {
    Type(KeyText(key));
}

void ScreenKeyboard::Space() {
    Type(" ");
}

void ScreenKeyboard::Delete() {
    GameSFX::PlayerButtonSound();
    if (engine::InputField* field = target.Get()) {
        field->Backspace();
    }
}

void ScreenKeyboard::ToggleCase() {
    GameSFX::PlayerButtonSound();
    lower_ = !lower_;
    ShowLabels();
}

void ScreenKeyboard::ToggleAccents() {
    GameSFX::PlayerButtonSound();
    accents_ = !accents_;
    ShowLabels();
}
