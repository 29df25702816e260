/*
 * Fills the holder with power cards and keeps them in a centred row. Start schedules
 * SpawnPowerCardsInMatch, which makes cards for the user's selected slots; the match's events can
 * add more, for a challenge or as the free try. These paths share their steps: CreateCard puts a
 * copy of the template under the holder, SetCardProperties gives it its kind, count and look, and
 * ArrangeCards places the row, so it has to run after the children change.
 */
#include "game/match/PowerCardManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/GameAnalytics.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/PowerCard.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

using engine::GameObject;
using engine::Log;
using engine::Str;

// The challenges' card requests and the free-try offer call CardForChallenge and
// SpawnPower2Card.
void PowerCardManager::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->playerWon.Add(this, &PowerCardManager::DisableTutorial);
        events->spawnCard.Add(this, &PowerCardManager::CardForChallenge);
        events->freeCardSelected.Add(this, &PowerCardManager::OnFreeCardSelected);
    }
}

void PowerCardManager::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->playerWon.Remove(this, &PowerCardManager::DisableTutorial);
        events->spawnCard.Remove(this, &PowerCardManager::CardForChallenge);
        events->freeCardSelected.Remove(this, &PowerCardManager::OnFreeCardSelected);
    }
}

void PowerCardManager::Start() {
    Log::Debug(Str("KO Round: ", GameConstants::GetKORound()));
    const MatchRules& rules = MatchRules::Current();
    rules.OnCardsStart();
    GameSession::Current().resumingKO = false;
    Invoke(&PowerCardManager::SpawnPowerCardsInMatch, 0.5f);
    if (rules.ReportsCardsShown() && HolderHasCards()) {
        GameAnalytics::PowerCardReport(GameAnalytics::State::shown);
    }
}

bool PowerCardManager::HolderHasCards() const {
    const GameObject* holder = _cardHolder.Get();
    return holder != nullptr && holder->transform().childCount() > 0;
}

std::vector<PowerCard*> PowerCardManager::Cards() const {
    std::vector<PowerCard*> cards;
    if (const GameObject* holder = _cardHolder.Get()) {
        for (int i = 0; i < holder->transform().childCount(); ++i) {
            GameObject& child = holder->transform().GetChild(i)->gameObject();
            // A card being destroyed can still be among the holder's children, so it is left out.
            if (auto* card = child.GetComponent<PowerCard>();
                card != nullptr && !child.IsDestroying()) {
                cards.push_back(card);
            }
        }
    }
    return cards;
}

// Returns null, after logging, when the template or the holder is missing, so callers must check.
// The new card keeps the template's values until SetCardProperties runs.
GameObject* PowerCardManager::CreateCard() {
    GameObject* holder = _cardHolder.Get();
    if (_powerCardObj == nullptr || holder == nullptr) {
        Log::Error("power cards: no card template or holder in this scene");
        return nullptr;
    }
    engine::Ref<GameObject> card =
        engine::Instantiate(*_powerCardObj, {}, {}, &holder->transform());
    _powerCard = card;
    return card.Get();
}

void PowerCardManager::ArrangeCards() {
    GameObject* holder = _cardHolder.Get();
    if (holder == nullptr) {
        return;
    }
    const int n = holder->transform().childCount();
    // n cards have n - 1 gaps between them. One card lands at x = 0; two land half a card plus
    // half a gap to either side of it.
    const float span = n * kCardWidth + (n - 1) * kCardGap;
    for (int i = 0; i < n; ++i) {
        GameObject& card = holder->transform().GetChild(i)->gameObject();
        const float x = -span / 2 + kCardWidth / 2 + i * (kCardWidth + kCardGap);
        // Up by half the name label's overhang: the labels end at the holder's bottom edge.
        engine::RectTransform::Of(card).SetFixed(engine::Anchor::Center, {kCardWidth, kCardHeight},
                                                 {x, -kNameBelow / 2});
    }
}

void PowerCardManager::SpawnPowerCardsInMatch() {
    Log::Debug("SpawnPowerCardsInMatch");
    for (int slot = 0; slot < 4; ++slot) {
        const int p = GameConstants::GetMySelectedPowerIndex(slot);
        // -1 is an empty slot and passes silently; other values out of range are logged. Skipped
        // slots leave no gap: slots 2, -1, 0, -1 give two neighbouring cards. A kind with amount 0
        // still gets its card.
        if (p == -1) {
            continue;
        }
        if (p < 0 || p >= kPowerKinds) {
            Log::Error(Str("power slot ", slot, " holds unknown power ", p, "; left empty"));
            continue;
        }
        const int amount = GameConstants::GetCardAmountAtIndex(p);
        if (GameObject* card = CreateCard()) {
            SetCardProperties(*card, p, amount);
        }
    }
    cardSelectedFlag = 1;
    ArrangeCards();
}

void PowerCardManager::SetCardProperties(GameObject& cardObject, int powerIndex, int amount) {
    auto* card = cardObject.GetComponent<PowerCard>();
    if (card == nullptr) {
        Log::Error("power cards: the card template has no card");
        return;
    }
    // Set ahead of the profile lookup: without a profile the card still has its kind, count and
    // fill time, and misses only the picture and name.
    card->SetPowerIndex(powerIndex);
    card->SetTotalAmount(amount);
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        const engine::SpriteRef picture = profile->GetPowerImage(powerIndex);
        if (auto* image = cardObject.GetComponent<engine::Image>()) {
            image->sprite = picture;
        }
        // The fill overlay takes the same picture as the back, so the card fills up over its own
        // image.
        if (engine::Transform* child = cardObject.transform().GetChild(0)) {
            if (auto* image = child->gameObject().GetComponent<engine::Image>()) {
                image->sprite = picture;
            }
        }
        card->SetPowerName(profile->GetPowerName(powerIndex));
    }
    Log::Debug(Str("power index: ", powerIndex));
    Log::Debug("PowerName: " + card->PowerName());
    const auto [shortest, longest] = MatchRules::Current().CardFillTimeRange();
    card->SetFillTime(engine::Random::Float(shortest, longest));
}

void PowerCardManager::SpawnPower2Card() {
    SpawnPower2Card(GameConstants::GetAtPower2());
}

void PowerCardManager::OnFreeCardSelected(int powerIndex) {
    SpawnPower2Card(powerIndex);
}

void PowerCardManager::SpawnPower2Card(int powerIndex) {
    if (powerIndex < 0 || powerIndex >= kPowerKinds) {
        Log::Error(Str("free card: unknown power ", powerIndex, "; none added"));
        return;
    }
    freeCardTaken = true;
    // Asked before CreateCard, since the new card itself would make the holder non-empty.
    if (!HolderHasCards()) {
        GameAnalytics::PowerCardReport(GameAnalytics::State::shown);
    }
    Log::Debug("Spawing card at power 2");
    GameObject* card = CreateCard();
    if (card == nullptr) {
        return;
    }
    // Fourth place, counted from 0. ArrangeCards goes by sibling order, so this has to come first.
    card->transform().SetSiblingIndex(3);
    SetCardProperties(*card, powerIndex, 1);
    if (PowerCard* power = card->GetComponent<PowerCard>()) {
        // With this set, PowerCard::OnClick leaves the user's stored cards of this kind alone.
        power->lentForMatch = true;
    }
    ArrangeCards();
}

void PowerCardManager::CardForChallenge(int index) {
    SpawnForTutorial(index);
}

// Adds a two-use card and hides the holder's first one. The hidden card remains a child, and
// ArrangeCards does not look at visibility, so its place in the row stays reserved.
void PowerCardManager::SpawnForTutorial(int i) {
    GameObject* holder = _cardHolder.Get();
    if (holder == nullptr) {
        return;
    }
    holder->SetActive(true);
    if (engine::Transform* first = holder->transform().GetChild(0)) {
        first->gameObject().SetActive(false);
    }
    if (GameObject* card = CreateCard()) {
        SetCardProperties(*card, i, 2);
    }
    ArrangeCards();
}

void PowerCardManager::SpawnSnatchCard() {
    SpawnForTutorial(1);
}
void PowerCardManager::SpawnFreezeAICard() {
    SpawnForTutorial(2);
}
void PowerCardManager::SpawnFreezeGKCard() {
    SpawnForTutorial(0);
}

// Adds one single-use card each of powers 0 and 2 to whatever the holder already has.
void PowerCardManager::SpawnCardsForTutorial() {
    if (GameObject* holder = _cardHolder.Get()) {
        holder->SetActive(true);
    }
    for (int p : {0, 2}) {
        if (GameObject* card = CreateCard()) {
            SetCardProperties(*card, p, 1);
        }
    }
    ArrangeCards();
}

// childNum is the place in the row from 0; a place with no child is ignored. The row is not
// arranged anew, so the other cards stay put.
void PowerCardManager::SetCardAtHolder(int childNum, bool val) {
    if (GameObject* holder = _cardHolder.Get()) {
        if (engine::Transform* child = holder->transform().GetChild(childNum)) {
            child->gameObject().SetActive(val);
        }
    }
}

// Hides the hints whatever the result, as the flag is not read.
void PowerCardManager::DisableTutorial(bool /*win*/) {
    if (engine::Text* text = discTxt.Get()) {
        text->gameObject().SetActive(false);
    }
    if (GameObject* finger = cardFinger.Get()) {
        finger->SetActive(false);
    }
}

void PowerCardManager::AnimateText() {
    // Off and then on, so that a text already showing is enabled afresh.
    if (engine::Text* text = discTxt.Get()) {
        text->gameObject().SetActive(false);
        text->gameObject().SetActive(true);
    }
}

// Nothing is destroyed: the text's parent is switched off and the text disappears with it, so
// switching the parent on again brings it back.
void PowerCardManager::DestroyInstructions() {
    if (engine::Text* text = discTxt.Get()) {
        if (engine::Transform* parent = text->transform().parent()) {
            parent->gameObject().SetActive(false);
        }
    }
}
