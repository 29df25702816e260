/*
 * Presents house ads as objects built from layouts: a full-screen card with its own component, and
 * one banner strip per format. PresentFullScreen adds the component to a fresh root, builds the
 * layout under it, fills in the creative and hands over the report callback last; the component
 * then counts down by itself and reports reward, tap and close through that callback. Banners have
 * no component of their own: their handles sit in banners_, where showing replaces the old strip
 * and hiding empties the slot. Missing labels or badges in a layout are skipped without failing
 * the ad.
 */
#include "game/presentation/HouseAdScreens.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/DataReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/match/UiBuild.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"

using Kind = platform::AdCallback::Kind;

namespace {

constexpr float kBannerWidth = 728;
constexpr float kBannerHeight = 90;

// Changes ASCII a to z alone; other bytes pass through as they are, so an accented letter in UTF-8
// is not damaged, but stays in lower case.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The creative's colours on its badge; a colour the file got wrong was refused when it was read.
void Paint(const engine::Ref<engine::GameObject>& screen, const char* badge,
           const platform::HouseCreative& creative) {
    engine::Image* image = ScreenLayout::Find<engine::Image>(screen, badge).Get();
    // Two colours are the minimum, since both are indexed just below; with fewer, the layout's own
    // badge stays.
    if (image == nullptr || creative.colours.size() < 2) {
        return;
    }
    // The two colour strings are wrapped in a small JSON document so that the engine's own colour
    // reader can parse them.
    const engine::DataReader colours = engine::DataReader::Parse(
        "{\"c\": [\"" + creative.colours[0] + "\", \"" + creative.colours[1] + "\"]}");
    std::vector<engine::Colour> parsed;
    if (!colours.Colours("c", parsed, 2) || parsed.size() < 2) {
        return;
    }
    const std::string pattern =
        image->sprite && image->sprite->texture ? image->sprite->texture->pattern : "circle";
    // The creative's glyph wins; an empty one falls back to the glyph already on the layout's
    // badge.
    const std::string glyph = creative.glyph.empty() && image->sprite && image->sprite->texture
                                  ? image->sprite->texture->glyph
                                  : creative.glyph;
    // A sprite of its own: the layout's sprite may be shared with other built copies.
    image->sprite =
        ui_build::Sprite(creative.title.c_str(), pattern.c_str(), std::move(parsed), glyph.c_str());
}

void SetText(const engine::Ref<engine::GameObject>& screen, const char* path,
             const std::string& text) {
    if (engine::Text* label = ScreenLayout::Find<engine::Text>(screen, path).Get()) {
        label->text = text;
    }
}

}  // namespace

// ---------------------------------------------------------------- a creative on screen

void HouseAdCreative::Start() {
    // rewardSeconds is set by PresentFullScreen after the component is added, so the count has to
    // be taken here and not at construction.
    remaining_ = rewardSeconds;
    ShowCount();
}

void HouseAdCreative::Update() {
    if (rewardEarned_ || rewardSeconds <= 0 || closed_) {
        return;
    }
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ <= 0) {
        remaining_ = 0;
        // Set before the report goes out, so a callback that reads rewardEarned() sees true; the
        // flag also stops later frames from reporting the reward again.
        rewardEarned_ = true;
        Tell(Kind::RewardReceived);
    }
    ShowCount();
}

void HouseAdCreative::ShowCount() {
    engine::Text* label = countdown.Get();
    if (label == nullptr) {
        return;
    }
    if (rewardSeconds <= 0) {
        label->text.clear();
    } else if (rewardEarned_) {
        label->text = "Reward earned!";
    } else {
        // Rounded up, so 4.2 s left reads "5 s", and the label shows "1 s" until the reward is
        // earned instead of resting on 0.
        label->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s";
    }
}

void HouseAdCreative::Tell(Kind kind) {
    if (report) {
        report(kind);
    }
}

void HouseAdCreative::OnClick_Close() {
    if (closed_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // Set before the report and the destroy: OnDestroy then finds the ad already closed and sends
    // no second Hidden, and a second tap does nothing.
    closed_ = true;
    Tell(Kind::Hidden);
    engine::Destroy(gameObject());
}

void HouseAdCreative::OnClick_Action() {
    // Our own promotion: the tap is counted; the screen it promotes is one tap away once the
    // ad is closed.
    Tell(Kind::Clicked);
}

void HouseAdCreative::OnDestroy() {
    if (!closed_) {
        closed_ = true;
        Tell(Kind::Hidden);
    }
}

// ---------------------------------------------------------------- the presenter

bool HouseAdScreens::PresentFullScreen(const platform::HouseCreative& creative,
                                       platform::AdFormat format, float rewardSeconds,
                                       Report report) {
    if (!engine::Engine::HasCurrent()) {
        return false;
    }
    engine::GameObject& root =
        engine::CreateObject(std::string("HouseAd ") + platform::AdFormatName(format));
    engine::DontDestroyOnLoad(root);
    HouseAdCreative& view = root.AddComponent<HouseAdCreative>();
    ScreenLayout::Handlers handlers;
    // The names are the ones the layout's buttons ask for. The handlers hold a plain pointer to
    // the view, which is why the screen is hung under the same root and goes with it.
    handlers.Add("OnClick_Close", &view, &HouseAdCreative::OnClick_Close)
        .Add("OnClick_Action", &view, &HouseAdCreative::OnClick_Action);
    view.screen = ScreenLayout::Load(HouseAdCreative::kLayout).Build(handlers);
    if (!view.screen) {
        // The report is not handed over yet, so the view's OnDestroy has nobody to tell, and the
        // caller learns of the failure from the return value alone.
        engine::Destroy(root);
        return false;  // the builder said why; the network reports a display failure
    }
    view.screen->transform().SetParent(&root.transform(), false);
    view.countdown = ScreenLayout::Find<engine::Text>(view.screen, "Card/Countdown");
    SetText(view.screen, "Card/Title", Upper(creative.title));
    SetText(view.screen, "Card/Line", creative.text);
    SetText(view.screen, "Card/ActionBtn/Label", creative.action);
    Paint(view.screen, "Card/Badge", creative);
    view.rewardSeconds = rewardSeconds;
    view.report = std::move(report);
    return true;
}

engine::Vec2 HouseAdScreens::BannerAnchor(platform::BannerPosition position) {
    switch (position) {
        case platform::BannerPosition::TopCenter:
            return engine::Anchor::Top;
        case platform::BannerPosition::TopRight:
            return engine::Anchor::TopRight;
        case platform::BannerPosition::BottomLeft:
            return engine::Anchor::BottomLeft;
        case platform::BannerPosition::BottomRight:
            return engine::Anchor::BottomRight;
        case platform::BannerPosition::Center:
            return engine::Anchor::Center;
        case platform::BannerPosition::BottomCenter:
            break;
    }
    // BottomCenter leaves the switch to end here, together with a value outside the enum.
    return engine::Anchor::Bottom;
}

engine::Rect HouseAdScreens::BannerRect(platform::BannerPosition position, engine::Vec2 canvas) {
    const engine::Vec2 at = BannerAnchor(position);
    // The space left over is shared out by the anchor. On 1920 x 1080, BottomCenter gives x =
    // (1920 - 728) * 0.5 = 596 and y = (1080 - 90) * 1 = 990.
    return {(canvas.x - kBannerWidth) * at.x, (canvas.y - kBannerHeight) * at.y, kBannerWidth,
            kBannerHeight};
}

void HouseAdScreens::ShowBanner(const platform::HouseCreative& creative, platform::AdFormat format,
                                platform::BannerPosition position) {
    if (!engine::Engine::HasCurrent()) {
        return;
    }
    // One slot per format; the remainder keeps the index inside the six slots.
    engine::Ref<engine::GameObject>& slot = banners_[static_cast<std::size_t>(format) % 6];
    if (engine::GameObject* old = slot.Get()) {
        engine::Destroy(*old);
    }
    // Overwrites the handle even when the build fails, so the slot is then empty and no longer
    // refers to the strip destroyed above.
    slot = ScreenLayout::Load("HouseBanner").Build({});
    engine::GameObject* built = slot.Get();
    if (built == nullptr) {
        return;
    }
    engine::DontDestroyOnLoad(*built);
    SetText(slot, "Strip/Title", Upper(creative.title));
    Paint(slot, "Strip/Badge", creative);
    if (engine::RectTransform* strip =
            ScreenLayout::Find<engine::RectTransform>(slot, "Strip").Get()) {
        // Hung on its corner (or edge) of the window's canvas, which is wider or taller than
        // the reference on a window of another shape.
        strip->anchorMin = strip->anchorMax = strip->pivot = BannerAnchor(position);
        strip->anchoredPosition = {};
        strip->sizeDelta = {kBannerWidth, kBannerHeight};
    }
}

void HouseAdScreens::HideBanner(platform::AdFormat format) {
    engine::Ref<engine::GameObject>& slot = banners_[static_cast<std::size_t>(format) % 6];
    if (engine::GameObject* old = slot.Get()) {
        engine::Destroy(*old);
    }
    // Emptied by hand, so banner() returns nothing from here on, whenever the object itself goes.
    slot.Reset();
}

engine::Ref<engine::GameObject> HouseAdScreens::banner(platform::AdFormat format) const {
    return banners_[static_cast<std::size_t>(format) % 6];
}
