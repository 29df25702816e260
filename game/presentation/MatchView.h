#pragma once
// Dresses the match scene for the screen: turf with mowing stripes and markings, boards with
// advertising panels, goal frames and nets, stands with seats and a bobbing crowd, floodlights
// at night, the sun, the sky, the broadcast camera, and parts-built footballers, keepers, ball
// and the user's marker. Everything is MeshRenderers on children of the match objects, so
// headless it costs only the building; objects that come and go (the footballers and ball
// spawned at kick-off, a respawned footballer) are picked up when they appear.
//
//   MatchView::Attach(engine);   // after LoadScene("Match"), when a window is open

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderQuality.h"
#include "game/match/PropLook.h"
#include "game/presentation/ArenaMeshes.h"

class MatchView : public engine::Component {
public:
    // Adds the view to the loaded match (once: a second call returns the first), or nullptr
    // with an error logged when no match scene is loaded.
    static MatchView* Attach(engine::Engine& engine);
    static MatchView* Attach() { return Attach(engine::Engine::Current()); }

    // While the match loads (its pitch built, the stadium not yet): starts building its stands
    // and crowd on a worker, so the first match frame finds them made. False before the pitch.
    static bool PrepareArena(engine::Engine& engine);

    // Share of the seats taken at each quality level.
    static float CrowdDensity(engine::RenderQuality quality);

    // What has been dressed so far.
    bool pitchBuilt() const { return static_cast<bool>(pitch_); }
    bool stadiumBuilt() const { return stadiumBuilt_; }
    int crowdChunks() const { return static_cast<int>(crowd_.size()); }
    // The keepers' shirts, in the order they were dressed.
    const std::vector<engine::Colour>& keeperShirts() const { return keeperShirts_; }
    engine::RenderQuality crowdQuality() const { return crowdQuality_; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct CrowdPiece {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 home;
        float phase = 0;
    };

    void BuildPitch();
    void BuildGoal(const char* name, float end);
    void BuildStadium();
    void BuildCrowd();
    void EnsureSunAndCamera();
    void DressNewcomers();
    void DressFootballer(engine::GameObject& footballer);
    void DressKeeper(engine::GameObject& keeper);
    void DressBall(engine::GameObject& ball);
    void DressArrow();
    void LendCoachingTheCamera();
    void SpinBall();
    void DressProps();
    bool PropsChanged() const;
    engine::RenderQuality CurrentQuality() const;

    engine::Ref<engine::GameObject> pitch_, stadium_, ball_, ballSkin_, arrow_, arrowCone_;
    engine::Ref<engine::GameObject> camera_, sun_, crowdRoot_, stands_;
    std::vector<engine::Ref<engine::GameObject>> footballers_, keepers_;
    std::vector<engine::Colour> keeperShirts_;  // what the keepers dressed so far wear
    std::vector<CrowdPiece> crowd_;
    ArenaSize size_;
    ArenaColours colours_;
    bool stadiumBuilt_ = false;
    engine::RenderQuality crowdQuality_ = engine::RenderQuality::LOW;
    engine::Vec3 lastBallPosition_;
    bool haveBallPosition_ = false;
    float scanTimer_ = 0;
    std::vector<engine::Ref<PropLook>> props_;
    int propsSeenFor_ = 0;  // the driver's levelsPlaced when the props were last dressed
};
