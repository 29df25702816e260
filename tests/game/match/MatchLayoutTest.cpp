// The match scene's data file: what a broken file is told about. The game refuses the scene
// with the message rather than playing on a half-read layout.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "game/match/MatchScene.h"

namespace {

// Reads the file afresh on each call, so a test can damage its copy without affecting another. If
// the file cannot be read, the text is empty and the parser throws, which fails the test.
nlohmann::json Shipped() {
    std::ifstream in(engine::Paths::Content("scenes/match.json"));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(MatchLayoutTest, TheShippedSceneReadsWithItsViewpointsAndPickUpBox) {
    MatchLayout l;
    std::string error;
    ASSERT_TRUE(MatchLayout::Parse(Shipped().dump(), l, error)) << error;
    ASSERT_GE(l.viewpoints.size(), 3u);
    EXPECT_EQ(l.viewpoints[0].name, "Broadcast");
    EXPECT_TRUE(l.powerUps.enabled);
    EXPECT_LT(l.powerUps.minTime, l.powerUps.maxTime);

    // The camera and power-up sections may be left out, unlike the keepers. `l` still holds the
    // first result here, so the size check also shows that the built-in views replace the old ones
    // and are not added to them.
    nlohmann::json bare = Shipped();
    bare.erase("camera");
    bare.erase("powerUps");
    ASSERT_TRUE(MatchLayout::Parse(bare.dump(), l, error)) << error;
    EXPECT_EQ(l.viewpoints.size(), MatchLayout::DefaultViewpoints().size()) << "built-in views";
}

TEST(MatchLayoutTest, BrokenFieldsAreNamed) {
    struct Case {
        const char* what;
        // Each function spoils one thing in an otherwise valid file, so the refusal can be traced
        // to that change. The lambdas capture nothing, which lets them convert to plain function
        // pointers.
        void (*breakIt)(nlohmann::json&);
        const char* named;
    };
    // A single bad value is named by its full path, with the index in a list. Where two values
    // clash, the object holding both is named: a minTime of 30 against a maxTime of 10 is reported
    // under powerUps.
    const Case cases[] = {
        {"no viewpoints", [](nlohmann::json& j) { j["camera"]["viewpoints"] = nlohmann::json::array(); },
         "camera.viewpoints"},
        {"a position of two numbers",
         [](nlohmann::json& j) { j["camera"]["viewpoints"][1]["position"] = {1, 2}; },
         "camera.viewpoints[1].position"},
        {"looking at itself",
         [](nlohmann::json& j) {
             j["camera"]["viewpoints"][0]["lookAt"] = j["camera"]["viewpoints"][0]["position"];
         },
         "camera.viewpoints[0]"},
        {"a start past the last view", [](nlohmann::json& j) { j["camera"]["start"] = 7; },
         "camera.start"},
        {"follow as text", [](nlohmann::json& j) { j["camera"]["follow"] = "yes"; }, "camera.follow"},
        {"delays the wrong way round",
         [](nlohmann::json& j) {
             j["powerUps"]["minTime"] = 30;
             j["powerUps"]["maxTime"] = 10;
         },
         "powerUps"},
        {"a negative delay", [](nlohmann::json& j) { j["powerUps"]["minTime"] = -1; },
         "powerUps.minTime"},
        {"no keepers", [](nlohmann::json& j) { j.erase("keepers"); }, "keepers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j = Shipped();
        c.breakIt(j);
        MatchLayout l;
        std::string error;
        EXPECT_FALSE(MatchLayout::Parse(j.dump(), l, error));
        // Only the path has to appear in the message; the wording around it is free to change.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    MatchLayout l;
    std::string error;
    // Text that is not JSON at all has no field to name, but it must still come back as false with
    // a message, not as an exception.
    EXPECT_FALSE(MatchLayout::Parse("{ not json", l, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
