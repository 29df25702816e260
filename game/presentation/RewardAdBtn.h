#pragma once
// The progress of an offer paid with several rewarded ads (a character card, a holder lock):
// the offer's name, the ads watched so far (saved as "AdCount_" + name), the ads required and
// what the offer pays. The screen that owns the button asks for the ads and advances the count
// in its reward call; this component only loads, stores and shows it. Two buttons with one
// name share one counter. A button without a name says "Reward ad name is not set" on every
// read and write, reads -1 and stores nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class RewardAdBtn : public engine::Component {
public:
    static constexpr const char* kNoName = "Reward ad name is not set";

    // --- scene data
    std::string name;
    engine::Ref<engine::Text> adCountText;          // optional
    engine::Ref<engine::Text> totalAdRequiredText;  // optional
    int myAmount = 0;
    int totalAdRequire = 1;

    int MyAmount() const { return myAmount; }
    int TotalAdRequire() const { return totalAdRequire; }
    int MyAdCount() const { return myAdCount; }
    void SetMyAdCount(int count) { myAdCount = count; }

    // The saved count, 0 when never saved; -1 (and the error line) without a name.
    int GetAdCount() const;
    // Saves value; nothing (and the error line) without a name.
    void SetAdCount(int value) const;
    // Shows the in-memory count and the total on the texts that exist.
    void ShowCounts() const;

    int myAdCount = 0;

protected:
    void Start() override;
};
