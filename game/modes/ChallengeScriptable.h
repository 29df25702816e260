#pragma once
// One challenge as data (data/challenges/<n>.json): its objectives with their texts, whether
// loading an objective stops time for the manager's instructions, the kind of end point, and
// per objective where the footballers, the ball and the red area stand and which props the
// level carries. Read through the one data reader: a bad file names itself and the field, and
// that challenge is left out of the set while the game plays on.
//
//   {"endPoint": "ArriveAtPoint", "hasMangerInstruc": true,
//    "objective": ["RUN TO THE FLAG"],
//    "challengeConfig": [{"playerPosition": {"position": [-6, 0, 0], "yaw": 90},
//                         "ballPosition": {"position": [0, 0.22, 0]}}],
//    "level": [{"props": [{"kind": "FinishArea", "position": [6, 0, 0], "size": [2, 1, 2]}]}]}

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class ChallengeScriptable {
public:
    enum class EndPoint {
        ArriveAtPoint = 0,
        BallIsShot = 1,
        BoxHit = 2,
        Goal = 3,
        SnatchingBall = 4,
        SlideAndHit = 5,
        ShootTarget = 6,
        FreezeOpAndShootTarget = 7,
        FreezeGKAndShootTarget = 8,
        Match = 9,
    };
    static constexpr int kCount = 8;  // challenges 0..7
    // Props in one level: a drill has a few cones and piles (17 at most so far); thousands of
    // rigid bodies would slow the match to a crawl.
    static constexpr std::size_t kMaxProps = 64;

    // A place with a heading, as a transform of the level would give it.
    struct Place {
        engine::Vec3 position;
        float yaw = 0;
        engine::Quat rotation() const { return engine::Quat::Euler(0, yaw, 0); }
    };
    struct ChallengeConfig {
        Place playerPosition;
        std::optional<Place> opponentPosition;  // absent: the opponent is hidden
        std::optional<Place> ballPosition;      // absent: the ball is hidden
        std::optional<Place> redArea;           // where the opponent runs with the ball
    };
    struct Prop {
        enum class Kind { FinishArea, BoxPile, RedCone, Obstacle, RedArea, Coin };
        Kind kind = Kind::FinishArea;
        engine::Vec3 position;
        engine::Vec3 size{1, 1, 1};  // the volume; a pile's box
        int rows = 3;                // a pile: boxes in its bottom row (a pyramid on top)
    };
    struct Level {
        std::vector<Prop> props;
    };

    int ChallengeNo = 0;  // not read by the code
    std::vector<std::string> objective;
    bool hasMangerInstruc = false;
    EndPoint endPoint = EndPoint::ArriveAtPoint;
    std::vector<ChallengeConfig> challengeConfig;
    std::vector<Level> level;
    // The match challenge's clock, seconds; 0 keeps the scene's match length.
    float matchSeconds = 0;

    EndPoint GetMyEndPoint() const { return endPoint; }
    const std::vector<std::string>& Objective() const { return objective; }
    int Objectives() const { return static_cast<int>(objective.size()); }
    const Place& GetPlayerPos(int i) const { return Config(i).playerPosition; }
    const std::optional<Place>& GetOpponentPos(int i) const { return Config(i).opponentPosition; }
    const std::optional<Place>& GetBallPos(int i) const { return Config(i).ballPosition; }
    const std::optional<Place>& GetRedArea(int i) const { return Config(i).redArea; }

    static const char* EndPointName(EndPoint point);

    // Reads one definition; props must lie within halfLength x halfWidth of the pitch's
    // middle. On failure error names the source and the field, and out is left alone.
    static bool Parse(const std::string& text, const std::string& source, float halfLength,
                      float halfWidth, ChallengeScriptable& out, std::string& error);

    // The set from data/challenges: slot n holds challenge n, or nothing where its file is bad
    // (one error line each).
    using Set = std::array<std::optional<ChallengeScriptable>, kCount>;
    static Set LoadAll(float halfLength, float halfWidth);

private:
    const ChallengeConfig& Config(int i) const;
};
