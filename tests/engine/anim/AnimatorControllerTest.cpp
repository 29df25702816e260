/*
 * Checks how an AnimatorController comes into being: loaded from a file, built from parsed JSON,
 * or assembled through Add calls, with no Animator running. The two loading routes return null on
 * failure and leave the reason in the caller's error string, while a refused Add call returns
 * false and leaves the controller as it was. LogCapture supplies a further check by counting the
 * errors logged for refused input. The example JSON also drives tests in AnimatorTest.cpp, so an
 * edit to it can break both files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Built from __FILE__, so the JSON has to stay in the same directory as this source file. If the
// build passes a relative source path, the result also depends on the working directory.
const std::string kExample =
    (std::filesystem::path(__FILE__).parent_path() / "Footballer.controller.json").string();

TEST(AnimatorControllerTest, ExampleDocumentLoads) {
    std::string error;
    auto c = AnimatorController::LoadFile(kExample, error);
    // An ASSERT because the lines below dereference c; on failure the test stops here and prints
    // the loader's reason.
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->name(), "Footballer");
    EXPECT_EQ(c->states().size(), 6u);
    EXPECT_EQ(c->defaultState(), c->FindState("Idle"));
    const AnimatorState& shoot = c->states()[static_cast<std::size_t>(c->FindState("Shoot"))];
    // Stops the test before events[0] is read from an empty list.
    ASSERT_EQ(shoot.events.size(), 1u);
    EXPECT_EQ(shoot.events[0].operation, "Kick");
    EXPECT_FLOAT_EQ(shoot.events[0].time, 0.4f);
}

// Each document is wrong in one place; the error must say where.
TEST(AnimatorControllerTest, BadDocumentIsRefusedWithTheFieldNamed) {
    // idle and run are complete, valid state objects, so a case built from them fails because of
    // what it adds around them.
    const std::string idle = R"({"name": "Idle", "length": 1, "loop": true})";
    const std::string run = R"({"name": "Run", "length": 0.5, "loop": true})";
    // A bare "states" member without the enclosing braces; the cases supply those, which lets them
    // put other members before or after it.
    const std::string states = R"("states": [)" + idle + "," + run + "]";
    // Despite its name this is no state but a whole "parameters" member declaring one trigger
    // called shoot.
    const std::string shoot = R"("parameters": [{"name": "shoot", "type": "trigger"}])";
    // error holds a fragment, not the full message. Where a document breaks two rules, the
    // fragment fixes which one is reported: misspelling hasExitTime also leaves that transition
    // with neither conditions nor an exit time, yet the unknown field is what must be named.
    const struct {
        std::string document;
        std::string error;
    } cases[] = {
        {"[1, 2]", "document: expected an object"},
        {"{}", "states: missing"},
        {R"({"states": []})", "states: expected at least 1 entry, found 0"},
        {R"({"states": {"name": "Idle"}})", "states: expected a list"},
        {R"({"states": [7]})", "states[0]: expected an object"},
        {R"({"states": [{"name": "Idle"}]})", "states[0].length: missing"},
        {R"({"states": [{"name": "Idle", "length": "1"}]})", "states[0].length: expected a number"},
        {R"({"states": [{"name": "Idle", "length": -1}]})", "states[0].length: state \"Idle\""},
        {R"({"states": [{"name": "Idle", "length": 1, "events": [{"time": 1.5, "operation": "Kick"}]}]})",
         "states[0].events[0].time"},
        {R"({"states": [)" + idle + "," + idle + "]}", "states[1].name: a state named \"Idle\""},
        {R"({"parameters": [{"name": "x", "type": "float"}], )" + states + "}",
         "parameters[0].type: expected \"bool\" or \"trigger\""},
        {R"({"parameters": [{"name": "go", "type": "trigger", "default": true}], )" + states + "}",
         "parameters[0].default: a trigger has no default"},
        {R"({"parameters": [{"name": "go", "type": "bool", "default": 1}], )" + states + "}",
         "parameters[0].default: expected true or false"},
        {R"({"name": "", )" + states + "}", "name: expected a non-empty text"},
        {"{" + states + R"(, "defaultState": "Sleep"})", "defaultState: no state named \"Sleep\""},
        {"{" + states +
             R"(, "transitions": [{"from": "Idle", "to": "Runn", "hasExitTime": true}]})",
         "transitions[0].to: no state named \"Runn\""},
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Run", "hasExitTme": true}]})",
         "transitions[0]: unknown field \"hasExitTme\""},
        {"{" + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"if": "jump"}]}]})",
         "transitions[0].conditions[0]: no parameter named \"jump\""},
        {"{" + shoot + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"if": "shoot"}]}]})",
         "transitions[0].conditions[0]: parameter \"shoot\" is a trigger"},
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Run"}]})",
         "transitions[0].conditions: a transition needs conditions or an exit time"},
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 0.5}]})",
         "transitions[0].exitTime: set without \"hasExitTime\": true"},
        {"{" + shoot + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"trigger": "shoot", "if": "shoot"}]}]})",
         "transitions[0].conditions[0]: expected exactly one of"},
        {"{" + shoot + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"trigger": ""}]}]})",
         "transitions[0].conditions[0].trigger: expected a non-empty text"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.document);
        // Created anew for each document, so the count below covers this one alone.
        LogCapture log;
        std::string error;
        // parse throws on malformed text, so a new case must be well-formed JSON and wrong only in
        // its content. Broken syntax is covered by the file test below.
        const auto c = AnimatorController::FromJson(nlohmann::json::parse(k.document), error);
        EXPECT_EQ(c, nullptr);
        EXPECT_NE(error.find(k.error), std::string::npos) << error;
        // Loading must log the refusal once, not once per layer the error passes through.
        EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    }
}

TEST(AnimatorControllerTest, UnreadableFileNamesThePath) {
    testing_support::TempDir dir;
    const std::string broken = (dir / "broken.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it. The text breaks off inside the list, so it cannot parse.
    std::ofstream(broken) << R"({"states": [)";
    const std::string missing = (dir / "missing.json").string();
    for (const std::string& path : {broken, missing}) {
        std::string error;
        EXPECT_EQ(AnimatorController::LoadFile(path, error), nullptr);
        // rfind with start position 0 can match only at the very beginning, so this asks whether
        // the message starts with the path.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    }
}

TEST(AnimatorControllerTest, BuilderRefusesABadEntryAndKeepsTheRest) {
    AnimatorController c("Keeper");
    ASSERT_TRUE(c.AddState({.name = "Idle", .length = 1, .loop = true}));
    LogCapture log;
    // Dive does not exist at this point, so the target cannot be resolved. Adding a valid Dive
    // state first would defeat the check.
    EXPECT_FALSE(c.AddTransition({.from = "Idle", .to = "Dive", .hasExitTime = true}));
    // A length of zero is refused just as the negative length is in the JSON cases.
    EXPECT_FALSE(c.AddState({.name = "Dive", .length = 0}));
    EXPECT_TRUE(c.transitions().empty());
    EXPECT_EQ(c.states().size(), 1u);
    // One error for the transition and one for the state.
    EXPECT_EQ(log.CountAt(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("'Keeper'"));
}

}  // namespace
