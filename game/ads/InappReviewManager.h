#pragma once
// The platform's review prompt, asked after the player chose four or five stars in the game's
// rating dialog. This desktop build has no store to rate in: the request is written to the
// log and counted, which is all a caller may rely on (a review service reports no result).

#include "engine/core/Component.h"

class InappReviewManager : public engine::Component {
public:
    static constexpr float kDelaySeconds = 0.1f;
    void showRateMenu();
    int reviewsRequested() const { return reviewsRequested_; }

private:
    engine::Routine RequestReview();
    int reviewsRequested_ = 0;
};
