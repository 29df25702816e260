#pragma once
// Draws the house network's creatives in the game's own interface: a full-screen card over
// everything (screens/HouseAd.json) with its close button, and the banner strip
// (screens/HouseBanner.json). Both survive scene loads, since an ad put up as the loading
// screen leaves a match must still be there in the menus.
//
// A rewarded creative counts down on real time (the game may be paused under it) and reports
// its reward when the count reaches zero; a close reports Hidden once, also when the creative
// goes without its button (the run ends), so that the game's sound always comes back.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vec2.h"
#include "platform/ads/HouseAdNetwork.h"

// The component on a full-screen creative's root.
class HouseAdCreative : public engine::Component {
public:
    static constexpr const char* kLayout = "HouseAd";

    platform::HouseAdPresenter::Report report;
    float rewardSeconds = 0;  // 0: no reward (an interstitial)

    bool rewardEarned() const { return rewardEarned_; }
    // Seconds left before the reward; 0 once earned or for an interstitial.
    float remaining() const { return remaining_; }
    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Text> countdown;

    void OnClick_Close();
    void OnClick_Action();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Tell(platform::AdCallback::Kind kind);
    void ShowCount();
    float remaining_ = 0;
    bool rewardEarned_ = false;
    bool closed_ = false;
};

class HouseAdScreens final : public platform::HouseAdPresenter {
public:
    bool PresentFullScreen(const platform::HouseCreative& creative, platform::AdFormat format,
                           float rewardSeconds, Report report) override;
    void ShowBanner(const platform::HouseCreative& creative, platform::AdFormat format,
                    platform::BannerPosition position) override;
    void HideBanner(platform::AdFormat format) override;

    // The banner strip on screen now, if any (by format: banner, medium rectangle).
    engine::Ref<engine::GameObject> banner(platform::AdFormat format) const;
    // The strip's rect in canvas units at a position, on a canvas of that size (by default
    // the 1920 x 1080 reference).
    static engine::Rect BannerRect(platform::BannerPosition position,
                                   engine::Vec2 canvas = {engine::Canvas::kReferenceWidth,
                                                          engine::Canvas::kReferenceHeight});
    // The point of the canvas the strip hangs on: (0 | 0.5 | 1, 0 | 0.5 | 1), y down.
    static engine::Vec2 BannerAnchor(platform::BannerPosition position);

private:
    std::array<engine::Ref<engine::GameObject>, 6> banners_;
};
