/*
 * Reveals a label's text character by character, then brings up the objects that follow it.
 * OnEnable takes the text into story, empties the label and starts PlayText, which ends in Finish.
 * OnDisable stops unfinished typing and marks it, so the next OnEnable keeps story.
 */
#include "game/presentation/UI2DTextTypeWriter.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace {

// The length of the UTF-8 sequence that starts at text[i], so a character is never shown
// half-written.
std::size_t CharacterLength(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3. A stray continuation byte counts
    // as 1, so typing still advances.
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, text.size() - i);
}

}  // namespace

void UI2DTextTypeWriter::OnEnable() {
    engine::SetActive(Buttons, false);
    if (hasSound && !audioSource) {
        audioSource = gameObject().GetComponent<engine::AudioSource>();
        if (!audioSource) {
            audioSource = &gameObject().AddComponent<engine::AudioSource>();
        }
    }
    engine::Text* label = txt.Get();
    if (label == nullptr) {
        // Without a label there is nothing to type, so the buttons appear at once.
        Finish();
        return;
    }
    if (!interrupted_) {
        story = label->text;
    }
    label->text.clear();
    // Set before the routine starts, so it can't overwrite the false that PlayText leaves on
    // finishing.
    typingNow_ = true;
    typing_ = StartCoroutine(PlayText());
}

void UI2DTextTypeWriter::OnDisable() {
    if (typingNow_) {
        StopCoroutine(typing_);
        typingNow_ = false;
        interrupted_ = true;
    }
}

engine::Routine UI2DTextTypeWriter::PlayText() {
    for (std::size_t i = 0; i < story.size();) {
        const std::size_t n = CharacterLength(story, i);
        if (engine::Text* label = txt.Get()) {
            label->text.append(story, i, n);
        }
        i += n;
        co_await engine::WaitForSecondsRealtime(delay);
    }
    typingNow_ = false;
    Finish();
}

void UI2DTextTypeWriter::Finish() {
    interrupted_ = false;
    if (hasSound) {
        if (engine::AudioSource* source = audioSource.Get()) {
            source->Stop();
        }
    }
    engine::SetActive(continueBtn, true);
    engine::SetActive(dialogue, true);
    engine::SetActive(Buttons, true);
}
