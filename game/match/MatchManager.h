#pragma once
// Dresses the match scene: spawns the stadium and fills the flags, country codes or player
// names shown above the pitch for the mode being played.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MatchManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> flagHolder;
    engine::Ref<engine::Image> playerFlag, opponentFlag;
    engine::Ref<engine::Text> playerCountryText, opponentCountryText;
    engine::Ref<engine::Text> playerNameText, opponentNameText;

    engine::Ref<engine::GameObject> stadium;  // the spawned stadium

    void SpawnStadium();
    void SetupTeamsFlags();

protected:
    void Start() override;
};
