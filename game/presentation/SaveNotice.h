#pragma once
// Tells the player, once a run, that progress is not being kept (the save folder is read-only,
// the disk is full, the file is locked or unreadable): a strip over the lower screen for a few
// seconds of real time, in words a player understands. It takes no input, so nothing under it
// is blocked. One per run; it survives scene loads.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SaveNotice : public engine::Component {
public:
    static constexpr const char* kLayout = "SaveNotice";
    static constexpr float kShowSeconds = 6.0f;

    static SaveNotice* instance();
    static SaveNotice& Create();

    bool shown() const { return shown_; }
    engine::Ref<engine::GameObject> notice() const { return notice_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Expire();
    engine::Ref<engine::GameObject> notice_;
    bool shown_ = false;
    bool published_ = false;
};
