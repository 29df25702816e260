/*
 * Marks the current challenge's image with the active sprite, then waits briefly and centres the
 * strip on it. The challenge number serves directly as a zero-based index into levelImage.
 */
#include "game/presentation/ProgressBar.h"

#include "game/presentation/CenterScrollerItem.h"
#include "game/state/GameConstants.h"

void ProgressBar::Start() {
    const int challenge = GameConstants::GetChallengeNo();
    // With ten images, 0 to 9 pass; any other number neither marks nor scrolls.
    if (challenge < 0 || challenge >= static_cast<int>(levelImage.size())) {
        return;
    }
    if (engine::Image* image = levelImage[challenge].Get()) {
        image->sprite = activeSprite;
    }
    StartCoroutine(ScrollToCurrent(challenge));
}

engine::Routine ProgressBar::ScrollToCurrent(int challenge) {
    // A moment for the strip's layout to settle before it is measured.
    co_await engine::WaitForSecondsRealtime(0.1);
    engine::ScrollRect* scroll = scroller.Get();
    // Looked up afresh, since the list or image may have changed during the wait.
    engine::Image* image =
        challenge < static_cast<int>(levelImage.size()) ? levelImage[challenge].Get() : nullptr;
    if (challenge <= kLastScrolledChallenge && scroll != nullptr && image != nullptr) {
        CenterScrollerItem::ScrollToCenter(*scroll, image->rectTransform(),
                                           CenterScrollerItem::Axis::Horizontal);
    }
}
