#pragma once
// The user's power cards in one match: 0.5 s after the scene starts it creates a card under the
// HUD's holder for each of the four shop slots that carries a power, with the amount the user
// owns. The tutorial, the challenges and the free-try offer add single cards through it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

class PowerCard;

class PowerCardManager : public engine::Component {
public:
    // Width of one card slot in the holder, in reference canvas units.
    static constexpr float kCardWidth = 150, kCardHeight = 196, kCardGap = 22;
    static constexpr float kNameBelow = 40;  // the name label hangs this far below a card

    const engine::Prefab* _powerCardObj = nullptr;
    engine::Ref<engine::GameObject> _powerCard;
    engine::Ref<engine::GameObject> _cardHolder;
    engine::Ref<engine::Text> discTxt;
    engine::Ref<engine::GameObject> cardFinger;
    int cardSelectedFlag = 0;
    int cardAmount = 0;
    bool freeCardTaken = false;  // this match's free-try card came already

    void SpawnPowerCardsInMatch();
    void SetCardProperties(engine::GameObject& cardObject, int powerIndex, int amount);
    void SpawnPower2Card();
    // The free-try card of that power, one use, in the third place of the holder.
    void SpawnPower2Card(int powerIndex);
    void CardForChallenge(int index);
    void SpawnForTutorial(int i);
    void SpawnSnatchCard();
    void SpawnFreezeAICard();
    void SpawnFreezeGKCard();
    void SpawnCardsForTutorial();
    void SetCardAtHolder(int childNum, bool val);
    void DisableTutorial(bool win);
    void AnimateText();
    void DestroyInstructions();

    // The cards under the holder, in holder order (absent ones skipped).
    std::vector<PowerCard*> Cards() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnFreeCardSelected(int powerIndex);
    engine::GameObject* CreateCard();
    // Places the holder's cards side by side in child order, centred on the holder.
    void ArrangeCards();
    bool HolderHasCards() const;
};
