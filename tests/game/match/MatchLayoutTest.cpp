// The match scene's data file: what a broken file is told about. The game refuses the scene
// with the message rather than playing on a half-read layout.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "game/match/MatchScene.h"

namespace {

// Reads the file again on each call, so every test edits a copy of its own. Text that cannot be
// parsed throws here and fails the test before any layout check.
nlohmann::json Shipped() {
    std::ifstream in(engine::Paths::Content("scenes/match.json"));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(MatchLayoutTest, TheShippedSceneReadsWithItsViewpointsAndPickUpBox) {
    MatchLayout l;
    std::string error;
    // Parse takes text, not a JSON value, so even an unchanged scene is written out with dump
    // first.
    ASSERT_TRUE(MatchLayout::Parse(Shipped().dump(), l, error)) << error;
    // Guards the index below, and the next test reads the third viewpoint by position.
    ASSERT_GE(l.viewpoints.size(), 3u);
    EXPECT_EQ(l.viewpoints[0].name, "Broadcast");
    EXPECT_TRUE(l.powerUps.enabled);
    EXPECT_LT(l.powerUps.minTime, l.powerUps.maxTime);

    // Camera and powerUps may be left out altogether, unlike keepers and the named points, whose
    // absence is an error in the table further down.
    nlohmann::json bare = Shipped();
    bare.erase("camera");
    bare.erase("powerUps");
    ASSERT_TRUE(MatchLayout::Parse(bare.dump(), l, error)) << error;
    EXPECT_EQ(l.viewpoints.size(), MatchLayout::DefaultViewpoints().size()) << "built-in views";
}

TEST(MatchLayoutTest, LeftOutFieldsKeepTheirBuiltInValues) {
    nlohmann::json j = Shipped();
    j.erase("pitch");
    j.erase("goal");
    j.erase("matchSeconds");
    // The keeper's entry is present but empty: defaults are filled in field by field, not only
    // when a whole section is absent.
    j["keepers"]["player"] = nlohmann::json::object();
    j["points"]["enemyGoalPoint"].erase("yaw");
    MatchLayout l;
    std::string error;
    ASSERT_TRUE(MatchLayout::Parse(j.dump(), l, error)) << error;
    // An untouched MatchLayout supplies the expected values, so changing a built-in number needs
    // no change here. The comparisons are exact because a field left out is never rewritten.
    const MatchLayout built;
    EXPECT_EQ(l.length, built.length);
    EXPECT_EQ(l.goalTriggerDepth, built.goalTriggerDepth);
    EXPECT_EQ(l.matchSeconds, built.matchSeconds);
    EXPECT_EQ(l.playerKeeper.x, built.playerKeeper.x);
    EXPECT_EQ(l.playerKeeper.moveSpeed, built.playerKeeper.moveSpeed);
    EXPECT_EQ(l.enemyGoalPoint.yaw, 0);
    // What is given is read.
    EXPECT_FLOAT_EQ(l.enemyKeeper.x, 8.55f);
    EXPECT_FLOAT_EQ(l.enemyGoalPoint.position.x, 9.5f);
    EXPECT_EQ(l.viewpoints[2].name, "High");
}

// Each case damages one thing in a fresh copy of the shipped scene, so the error can come from
// nothing else. Parse must return false and name the place by its path, with an index where a list
// is involved.
TEST(MatchLayoutTest, BrokenFieldsAreNamed) {
    // The lambdas capture nothing, so they fit a plain function pointer and the table needs no
    // wrapper type.
    struct Case {
        const char* what;
        void (*breakIt)(nlohmann::json&);
        const char* named;
    };
    // Some cases expect only the path, others also the allowed range or the value found; either is
    // looked for as a part of the message, so wording around it may change.
    const Case cases[] = {
        {"no viewpoints",
         [](nlohmann::json& j) { j["camera"]["viewpoints"] = nlohmann::json::array(); },
         "camera.viewpoints"},
        {"a position of two numbers",
         [](nlohmann::json& j) {
             j["camera"]["viewpoints"][1]["position"] = {1, 2};
         },
         "camera.viewpoints[1].position"},
        {"looking at itself",
         [](nlohmann::json& j) {
             // A camera placed on its own target has no direction to look in, so the viewpoint as
             // a whole is named rather than one field.
             j["camera"]["viewpoints"][0]["lookAt"] = j["camera"]["viewpoints"][0]["position"];
         },
         "camera.viewpoints[0]"},
        {"a start past the last view", [](nlohmann::json& j) { j["camera"]["start"] = 7; },
         "camera.start"},
        {"follow as text", [](nlohmann::json& j) { j["camera"]["follow"] = "yes"; },
         "camera.follow"},
        {"delays the wrong way round",
         [](nlohmann::json& j) {
             // 30 and 10 are each acceptable as a delay; only the pair is wrong, so the error
             // names the group, while the negative delay below is pinned to its own field.
             j["powerUps"]["minTime"] = 30;
             j["powerUps"]["maxTime"] = 10;
         },
         "powerUps"},
        {"a negative delay", [](nlohmann::json& j) { j["powerUps"]["minTime"] = -1; },
         "powerUps.minTime"},
        {"no keepers", [](nlohmann::json& j) { j.erase("keepers"); }, "keepers: missing"},
        {"a spot left out", [](nlohmann::json& j) { j["points"].erase("discStartPos"); },
         "points.discStartPos: missing"},
        {"a position as text",
         [](nlohmann::json& j) { j["points"]["enemyInsPos"]["position"] = "centre"; },
         "points.enemyInsPos.position: expected [x, y, z]"},
        {"a turn past a full circle",
         [](nlohmann::json& j) { j["points"]["playerStartPos"]["yaw"] = 400; },
         "points.playerStartPos.yaw: expected a number between -360 and 360, found 400"},
        {"a keeper's range upside down",
         [](nlohmann::json& j) {
             // Both ends are set, so the check sees 2 above -2 whatever range the shipped file
             // holds.
             j["keepers"]["player"]["minZ"] = 2;
             j["keepers"]["player"]["maxZ"] = -2;
         },
         "keepers.player: minZ is above maxZ"},
        {"a keeper running backwards",
         [](nlohmann::json& j) { j["keepers"]["enemy"]["moveSpeed"] = -1; },
         "keepers.enemy.moveSpeed: expected a number between 0 and 1000, found -1"},
        {"a pitch length as text", [](nlohmann::json& j) { j["pitch"]["length"] = "long"; },
         "pitch.length: expected a number between 6 and 200"},
        {"a fence no higher than the boards",
         [](nlohmann::json& j) { j["pitch"]["fenceHeight"] = 1.5; },
         "pitch.fenceHeight: expected a number between 1.7 and 50, found 1.5"},
        {"a goal as wide as the pitch", [](nlohmann::json& j) { j["goal"]["mouthWidth"] = 11; },
         "goal.mouthWidth: expected a number between 0.5 and 10.5, found 11"},
        {"a trigger deeper than the goal",
         [](nlohmann::json& j) { j["goal"]["triggerDepth"] = 1.2; },
         "goal.triggerDepth: expected a number between 0.1 and 1.1"},
        {"a restart slower than a minute",
         [](nlohmann::json& j) { j["restartTimeAfterGoal"] = 61; },
         "restartTimeAfterGoal: expected a number between 0 and 60, found 61"},
        {"pick-ups as a flag", [](nlohmann::json& j) { j["powerUps"] = true; },
         "powerUps: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded inside the loop, so the damage of one case never reaches the next.
        nlohmann::json j = Shipped();
        c.breakIt(j);
        MatchLayout l;
        std::string error;
        EXPECT_FALSE(MatchLayout::Parse(j.dump(), l, error));
        // The message is printed on failure, which shows what Parse complained about instead of
        // the expected place.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    MatchLayout l;
    std::string error;
    // Text that is not JSON at all has to come back as false with a message too, not as an
    // exception leaving Parse.
    EXPECT_FALSE(MatchLayout::Parse("{ not json", l, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
