/*
 * Takes one card round a cycle of filling, ready and fired. Enabling it finds its parts and starts
 * timeToFillPower, which ends by setting isPowerOn; OnClick needs that flag and a count above
 * zero, hands the power to GameLogic, empties the card and restarts the routine while cards are
 * left. A tap the rules forbid goes to Refuse, after which Update plays out the shake through
 * ShowRefusal. The reward callbacks act only on a card whose myRWAdFlag is raised.
 */
#include "game/match/PowerCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/GameAnalytics.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchEvents.h"
#include "game/state/GameConstants.h"

using engine::Log;

namespace {

const MatchRules& Rules() {
    return MatchRules::Current();
}

// Without an ad controller no video is ever available and a tap on an exhausted card is
// ignored.
bool AdFrameworkPresent() {
    return false;
}
bool RewardedAdAvailable() {
    return false;
}

}  // namespace

void PowerCard::SetPowerName(const std::string& name) {
    _powerName = name;
    if (engine::Text* label = powerNameTxt.Get()) {
        label->text = name;
    }
}

void PowerCard::SetTotalAmount(int amount) {
    totalAmount = amount;
    if (engine::Text* label = totalAmountTxt.Get()) {
        label->text = std::to_string(amount);
    }
}

// Without an overlay image the card counts as full, so timeToFillPower skips its waits.
float PowerCard::Fill() const {
    const engine::Image* image = fill.Get();
    return image != nullptr ? image->fillAmount : 1.0f;
}

void PowerCard::SetFill(float amount) {
    if (engine::Image* image = fill.Get()) {
        image->fillAmount = amount;
    }
}

void PowerCard::ShowAdTag(bool on) {
    if (engine::GameObject* tag = adTag.Get()) {
        tag->SetActive(on);
    }
}

void PowerCard::OnEnable() {
    engine::GameObject& self = gameObject();
    myButton = self.GetComponent<engine::Button>();
    if (engine::Transform* child = transform().GetChild(0)) {
        fill = child->gameObject().GetComponent<engine::Image>();
    }
    if (engine::Transform* child = transform().GetChild(3)) {
        adTag = child->gameObject();
    }
    if (engine::Button* button = myButton.Get()) {
        button->onClick.Add(this, &PowerCard::OnClick);
    }
    waitTime = _fillTime;
    // fillFlag lets this rule fill the card once. CheckIfCardIsZeroFromPreMatch sets it too, so
    // this rule does not refill an exhausted card on a later enable.
    if (Rules().CardsStartFull() && fillFlag == 0) {
        SetFill(1);
        fillFlag = 1;
    }
    ShowAdTag(false);
    if (GameConstants::GetLevel() == 1) {
        SetFill(1);  // every card starts full in the match after the first win
    }
    StartCoroutine(timeToFillPower());
}

void PowerCard::OnDisable() {
    if (engine::Button* button = myButton.Get()) {
        button->onClick.Remove(this, &PowerCard::OnClick);
    }
}

void PowerCard::Start() {
    if (Rules().EmptyCardsShowMarker()) {
        CheckIfCardIsZeroFromPreMatch();
    }
}

void PowerCard::CheckIfCardIsZeroFromPreMatch() {
    if (totalAmount <= 0) {
        fillFlag = 1;
        SetFill(0);
        ShowAdTag(true);
    }
}

engine::Routine PowerCard::timeToFillPower() {
    while (Fill() < 1) {
        co_await engine::WaitForSeconds(waitTime);
        if (RewardedAdAvailable() && Rules().RefillShowsAdMarker()) {
            ShowAdTag(true);
        }
        // Tenths added as floats miss 1 by a hair either way; a full card reads exactly 1.
        const float next = Fill() + kFillStep;
        // The cut is at 0.95: 0.9 plus 0.1 lands near 1 and becomes exactly 1, while 0.8 plus 0.1
        // stays near 0.9 and the loop goes on.
        SetFill(next > 1 - kFillStep / 2 ? 1.0f : next);
    }
    ShowAdTag(false);
    isPowerOn = true;
    if (MatchEvents* events = MatchEvents::Of()) {
        events->powerIsFull.Raise(PowerIndex());
    }
}

bool PowerCard::Refused() const {
    const GameLogic* logic = GameLogic::instance();
    return logic != nullptr &&
           (logic->noPowerUse() || logic->playerIsUnderPower || logic->enemyIsUnderPower);
}

void PowerCard::Refuse() {
    ++refusals_;
    MatchEvents::CueNow(MatchCue::CardRefused);
    // A second tap during a shake must not take the displaced x for the resting place, or the card
    // would settle off its spot.
    if (!shaken_) {
        restX_ = engine::RectTransform::Of(gameObject()).anchoredPosition.x;
    }
    refusalLeft_ = kRefusalTime;
    ShowRefusal();
}

// Real time: the countdown and a goal pause run at full speed, but so must the feedback.
void PowerCard::Update() {
    const bool refused = Refused();
    // The frame that brings refusalLeft_ to 0 still reaches ShowRefusal, and that last call puts
    // the card back and restores its colours.
    if (refused != dimmed_ || refusalLeft_ > 0) {
        dimmed_ = refused;
        if (refusalLeft_ > 0) {
            refusalLeft_ = std::max(0.0f, refusalLeft_ - engine::Time::unscaledDeltaTime());
        }
        ShowRefusal();
    }
}

void PowerCard::ShowRefusal() {
    const bool shaking = refusalLeft_ > 0;
    if (shaking || shaken_) {
        // A few quick swings that die away, like a head shaken "no", then back in its place.
        const float t = kRefusalTime - refusalLeft_;
        // The swing shrinks with the time left: 0.1 s in, 0.3 s remain, so 14 * 0.75 * sin(5)
        // gives about -10 from restX_.
        const float swing =
            shaking ? 14.0f * (refusalLeft_ / kRefusalTime) * std::sin(t * 50.0f) : 0.0f;
        engine::RectTransform::Of(gameObject()).anchoredPosition.x = restX_ + swing;
        shaken_ = shaking;
    }
    const float shade = dimmed_ ? 0.45f : 1.0f;
    engine::Image* images[] = {gameObject().GetComponent<engine::Image>(), fill.Get()};
    for (int i = 0; i < 2; ++i) {
        engine::Image* image = images[i];
        if (image == nullptr) {
            continue;
        }
        // Kept once per image, before its first tint; a later reading would take a dimmed or red
        // shade for the image's own colour.
        if (!baseKept_[i]) {
            base_[i] = image->color;
            baseKept_[i] = true;
        }
        const engine::Colour c = base_[i];
        image->color = shaking ? engine::Colour{1, 0.3f, 0.3f, c.a}
                               : engine::Colour{c.r * shade, c.g * shade, c.b * shade, c.a};
    }
}

void PowerCard::OnClick() {
    GameLogic* logic = GameLogic::instance();
    if (logic == nullptr) {
        return;
    }
    if (const HudButtonListener* hud = HudButtonListener::instance();
        hud != nullptr && hud->paused()) {
        return;
    }
    // The order decides what the user sees: this check refuses even an empty card, an unready card
    // then stays silent, and only a ready one is refused for a running power.
    if (logic->noPowerUse()) {
        Refuse();
        return;
    }
    if (!isPowerOn || totalAmount <= 0) {
        if (!logic->rules().ExhaustedCardOffersAd() || !AdFrameworkPresent()) {
            return;
        }
        GameAnalytics::PowerCardReport(GameAnalytics::State::clicked);
        ++myRWAdFlag;
        return;
    }
    if (logic->playerIsUnderPower || logic->enemyIsUnderPower) {
        Refuse();  // one power at a time on the pitch
        return;
    }
    logic->PowerInitiate(PowerIndex(), false);
    isPowerOn = false;
    if (engine::Image* image = fill.Get()) {
        image->gameObject().SetActive(true);
    }
    SetFill(0);
    // Listeners run before the count falls. Going from 2 to 1 starts a refill; going from 1 to 0
    // starts none, so the card stays off.
    logic->events().powerCardUsed.Raise();
    if (totalAmount > 0) {
        SetTotalAmount(totalAmount - 1);
        if (totalAmount > 0) {
            StartCoroutine(timeToFillPower());
        }
    }
    if (logic->rules().SpentCardShowsMarker() && totalAmount <= 0) {
        ShowAdTag(true);
        SetFill(0);
    }
    // The stored cards fall with the match count, say 5 to 4. A lent card reads as 0 here, so the
    // store is not written.
    const int stored = lentForMatch ? 0 : GameConstants::GetCardAmountAtIndex(PowerIndex());
    if (stored > 0) {
        GameConstants::SetCardAmountAtIndex(PowerIndex(), stored - 1);
    }
}

// Readies the card without a refill, with a count of at least 1 because OnClick asks for that as
// well as isPowerOn. Clearing the flag makes a repeated call do nothing.
void PowerCard::OnCompleteRW() {
    if (myRWAdFlag == 0) {
        return;
    }
    GameAnalytics::PowerCardReport(GameAnalytics::State::successfull);
    ShowAdTag(false);
    SetFill(1);
    isPowerOn = true;
    myRWAdFlag = 0;
    if (totalAmount <= 0) {
        SetTotalAmount(1);
    }
}

void PowerCard::OnFailRW() {
    Log::Debug("--- OnFailRW()");
    Log::Debug("--- myRWAdFlag");
    if (myRWAdFlag == 0) {
        return;
    }
    GameAnalytics::PowerCardReport(GameAnalytics::State::fail);
    Log::Debug("--- Showing alert");
    // Without a toast layer the message goes to the log.
    Log::Warning("No Video Ad Available");
    myRWAdFlag = 0;
}
