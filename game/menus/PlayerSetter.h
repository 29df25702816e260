#pragma once
// Shows the player's avatar and name wherever the game displays them, and follows a change of
// avatar at once (the session's playerImageUpdate).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PlayerSetter : public engine::Component {
public:
    engine::Ref<engine::Image> playerImage;  // optional
    engine::Ref<engine::Text> playerName;    // optional

    void SetPlayerProfile();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
