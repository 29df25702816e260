/*
 * Steps an Engine frame by frame and checks which component hooks run, in what order and when
 * objects die. Recorder components append the name of each hook to the shared gCalls list; a test
 * clears the list before the stage it cares about, acts, and compares what was added. Ref handles
 * are taken before a destruction, because they can still be asked about an object that is gone.
 * The later tests cover templates built by name, scene loads done at once, on a later frame or in
 * steps, and a scene left from inside an Update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Shared by every Recorder in the process and outliving each fixture, so SetUp empties it;
// otherwise the calls of one test would show up in the next.
std::vector<std::string> gCalls;

// Writes its tag in front of the hook's name, so a Recorder tagged "a" leaves "aAwake" and an
// untagged one plain "Awake". Tests with several recorders tell them apart by that prefix.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "") : tag_(std::move(tag)) {}

protected:
    void Awake() override { gCalls.push_back(tag_ + "Awake"); }
    void OnEnable() override { gCalls.push_back(tag_ + "OnEnable"); }
    void Start() override { gCalls.push_back(tag_ + "Start"); }
    void FixedUpdate() override { gCalls.push_back(tag_ + "FixedUpdate"); }
    void Update() override { gCalls.push_back(tag_ + "Update"); }
    void LateUpdate() override { gCalls.push_back(tag_ + "LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag_ + "OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag_ + "OnDestroy"); }

private:
    std::string tag_;
};

// Looks for its sibling in Awake: a template build must have finished before any Awake runs.
class SiblingProbe : public Component {
public:
    // Both flags start false, so a probe whose Awake never ran fails the test just as one that
    // woke too early does.
    bool sawSibling = false;
    bool sawChild = false;

protected:
    void Awake() override {
        sawSibling = gameObject().GetComponent<Recorder>() != nullptr;
        sawChild = transform().Find("Child") != nullptr;
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInOrderForCreateEnableStartDisableDestroy) {
    GameObject& go = engine.CreateObject("A");
    auto& r = go.AddComponent<Recorder>();
    // No Step has run yet: Awake and OnEnable are expected from within AddComponent itself, while
    // Start waits for the first frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Awake", "OnEnable"}));

    gCalls.clear();
    // RoutineTest counts about 50 fixed steps to the second, so a frame of 0.02 s has room for
    // one, and FixedUpdate is expected exactly once.
    engine.Step(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate"}));

    gCalls.clear();
    r.SetEnabled(false);
    engine.Step(0.02f);
    r.SetEnabled(true);
    // The Step in between ran with the component disabled and must add nothing. OnEnable comes
    // from SetEnabled itself, since no Step follows it, and Start is not repeated.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"OnDisable", "OnEnable"}));

    gCalls.clear();
    // Taken while the object is alive: after the Step below the reference go must not be used any
    // more, but the handle can still be tested.
    Ref<GameObject> handle(go);
    engine.Destroy(go);
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    engine.Step(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"OnDisable", "OnDestroy"}))
        << "an object waiting for destruction no longer updates";
}

TEST_F(LifecycleTest, DeactivationDisablesAndActivationReenablesWithoutSecondStart) {
    GameObject& parent = engine.CreateObject("P");
    GameObject& child = engine.CreateObject("C");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>();
    // Uses up the one Start before the list is cleared, so that a second Start after reactivation
    // would stand out below.
    engine.Step(0.02f);
    gCalls.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    engine.Step(0.02f);
    parent.SetActive(true);
    engine.Step(0.02f);
    // OnDisable comes from switching the parent off, OnEnable from switching it on, and the other
    // three from the last Step. The Step taken while the parent was inactive adds nothing.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"OnDisable", "OnEnable", "FixedUpdate", "Update",
                                                "LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnFirstActivation) {
    // The component is added while the root is still active and the root is switched off
    // afterwards. That gCalls stays empty shows that hooks are held back until the builder has
    // returned, and then depend on the state it left.
    const Prefab prefab{"Hidden", [](GameObject& root) {
                            root.AddComponent<Recorder>();
                            root.SetActive(false);
                        }};
    Ref<GameObject> go = engine.Instantiate(prefab, {}, {});
    EXPECT_TRUE(gCalls.empty());
    go->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST_F(LifecycleTest, TemplateBuildFinishesBeforeAnyAwake) {
    // The probe is added first, before its sibling and the child exist. If Awake ran inside
    // AddComponent, as it does for an object made directly, both of its flags would stay false.
    Resources::Register("Test/Probe", [](GameObject& root) {
        auto& probe = root.AddComponent<SiblingProbe>();
        (void)probe;
        root.AddComponent<Recorder>();
        GameObject& child = CreateObject("Child");
        child.transform().SetParent(&root.transform(), false);
    });
    Ref<GameObject> go = Instantiate("Test/Probe", {1, 2, 3}, {});
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->GetComponent<SiblingProbe>()->sawSibling);
    EXPECT_TRUE(go->GetComponent<SiblingProbe>()->sawChild);
    EXPECT_EQ(go->transform().position(), (Vec3{1, 2, 3}));
    // The child was given no offset of its own, so it is expected exactly where the root was
    // placed.
    EXPECT_EQ(go->transform().Find("Child")->position(), (Vec3{1, 2, 3}));

    // Starts capturing only now, for the failing call: an unknown template name gives back an
    // empty handle and a log line that names it.
    LogCapture log;
    EXPECT_FALSE(Instantiate("Test/Missing"));
    EXPECT_TRUE(log.Contains("Test/Missing"));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndDelayedDestroyWaitsGameTime) {
    GameObject& parent = engine.CreateObject("P");
    GameObject& child = engine.CreateObject("C");
    child.transform().SetParent(&parent.transform());
    Ref<GameObject> childRef(child);
    Ref<Recorder> rec(child.AddComponent<Recorder>());
    // The delay is 0.5 s. After 0.4 s everything must still be there, and after 0.4 + 0.2 = 0.6 s
    // it must be gone. Only the parent is named, so the handles to the child and to its component
    // show that destruction reaches down the hierarchy.
    engine.Destroy(parent, 0.5f);
    engine.RunFor(0.4);
    EXPECT_TRUE(childRef);
    engine.RunFor(0.2);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rec);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsOnly) {
    engine.scenes().Register("One", [](Engine& e) { e.CreateObject("SceneObject"); });
    engine.scenes().Register("Two", [](Engine& e) { e.CreateObject("Other"); });
    ASSERT_TRUE(engine.scenes().LoadScene("One"));
    GameObject& keeper = engine.CreateObject("Keeper");
    // The keeper is created while "One" is the active scene, so without this call it would go away
    // with that scene.
    engine.DontDestroyOnLoad(keeper);
    Ref<GameObject> sceneObject(engine.Find("SceneObject"));
    ASSERT_TRUE(sceneObject);

    auto op = engine.scenes().LoadSceneAsync("Two");
    EXPECT_FALSE(op->isDone) << "an asynchronous load completes on a later frame";
    EXPECT_EQ(engine.scenes().activeSceneName(), "One");
    engine.Step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
    // Indices follow the order of registration from zero: "One" is 0 and "Two" is 1.
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
    EXPECT_FALSE(sceneObject);
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_NE(engine.Find("Other"), nullptr);

    LogCapture log;
    // An unknown scene is refused with a single error, and the active scene stays as it was.
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
}

// A scene built in steps over frames: the old scene runs on until the new one wakes, and what
// the steps made sleeps (no hook runs) until then.
TEST_F(LifecycleTest, AStepwiseLoadBuildsAStepPerFrameAndWakesTheSceneAtTheEnd) {
    engine.scenes().Register(
        "Old", [](Engine& e) { e.CreateObject("Old").AddComponent<Recorder>("old"); });
    // The steps run in different frames and each lambda holds its own copy of the pointer, so the
    // handle lives on the heap where the second step sees what the first one stored.
    auto first = std::make_shared<Ref<GameObject>>();
    std::vector<SceneManager::Builder> steps = {
        [first](Engine& e) {
            GameObject& a = e.CreateObject("A");
            a.AddComponent<Recorder>("a");
            *first = a;
        },
        [first](Engine& e) {
            // A later step reaches what an earlier one made through its handle.
            ASSERT_TRUE(*first);
            GameObject& b = e.CreateObject("B");
            b.transform().SetParent(&(*first)->transform());
            b.AddComponent<Recorder>("b");
        },
        [](Engine& e) { e.CreateObject("C").AddComponent<Recorder>("c"); },
    };
    engine.scenes().Register("New", std::move(steps));
    int loaded = 0;
    engine.scenes().sceneLoaded.Add([&](const std::string&) { ++loaded; });
    ASSERT_TRUE(engine.scenes().LoadScene("Old"));
    Ref<GameObject> old(engine.Find("Old"));
    // Loading "Old" counts as a load too; starting again from zero leaves only the loads of "New"
    // in the count.
    loaded = 0;

    auto op = engine.scenes().LoadSceneAsync("New");
    std::vector<float> progress;
    // "New" has three steps, so three frames: the first two only build, and the third builds the
    // last object, wakes the new scene and drops the old one.
    for (int frame = 0; frame < 3; ++frame) {
        gCalls.clear();
        engine.Step(0.02f);
        progress.push_back(op->progress);
        if (frame < 2) {
            EXPECT_FALSE(op->isDone);
            EXPECT_TRUE(engine.scenes().loading());
            EXPECT_EQ(engine.scenes().activeSceneName(), "Old");
            EXPECT_TRUE(old) << "the old scene lives while the new one is built";
            for (const std::string& call : gCalls) {
                // Finding "old" at position 0 means the entry starts with that tag. An "aAwake"
                // here would mean a half-built scene had already woken.
                EXPECT_EQ(call.rfind("old", 0), 0u) << call << " ran before the scene woke";
            }
        }
    }
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(engine.scenes().loading());
    EXPECT_EQ(engine.scenes().activeSceneName(), "New");
    EXPECT_FALSE(old);
    EXPECT_EQ(loaded, 1);
    // gCalls was cleared at the start of the third frame, so finding all three here proves that A
    // and B, built in frames one and two, waited for the last step before waking.
    for (const char* woke : {"aAwake", "bAwake", "cAwake"}) {
        EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), woke), gCalls.end()) << woke;
    }
    EXPECT_NE(engine.Find("B"), nullptr);

    // Loaded at once, the same scene runs its steps back to back.
    gCalls.clear();
    ASSERT_TRUE(engine.scenes().LoadScene("New"));
    // Exactly A, B and C: the objects of the first load of "New" are gone, or there would be six.
    EXPECT_EQ(engine.ObjectCount(), 3u);
    EXPECT_EQ(loaded, 2);
}

TEST_F(LifecycleTest, ALoadAskedForDuringAStepwiseBuildAbandonsItUnwoken) {
    // Two steps, so that a single frame leaves the build half done, with S1 made and S2 not yet.
    engine.scenes().Register(
        "Slow", std::vector<SceneManager::Builder>{
                    [](Engine& e) { e.CreateObject("S1").AddComponent<Recorder>("s"); },
                    [](Engine& e) { e.CreateObject("S2").AddComponent<Recorder>("s"); },
                });
    engine.scenes().Register("Quick", [](Engine& e) { e.CreateObject("Q"); });
    auto slow = engine.scenes().LoadSceneAsync("Slow");
    engine.Step(0.02f);
    ASSERT_TRUE(engine.scenes().loading());
    auto quick = engine.scenes().LoadSceneAsync("Quick");
    engine.Step(0.02f);
    EXPECT_TRUE(quick->isDone);
    EXPECT_FALSE(slow->isDone) << "an abandoned load never completes";
    EXPECT_EQ(engine.scenes().activeSceneName(), "Quick");
    EXPECT_EQ(engine.Find("S1"), nullptr);
    // Only Q is left. S1, made by the abandoned build, must be removed although its scene never
    // became active.
    EXPECT_EQ(engine.ObjectCount(), 1u);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "sOnDestroy"), 0)
        << "what never woke is not told of its end";
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "sAwake"), 0);
}

// Leaving the scene from inside an Update (as a button handler does) must be safe.
class SceneLeaver : public Component {
protected:
    void Update() override { Engine::Current().scenes().LoadScene("Empty"); }
};

TEST_F(LifecycleTest, LeavingTheSceneFromAnUpdateIsDeferredAndSafe) {
    engine.scenes().Register("Busy", [](Engine& e) {
        // Leavers and recorders alternate, so when the first leaver asks for the other scene there
        // are still objects to update in the same pass. Tearing the scene down on the spot would
        // pull them from under the loop.
        for (int i = 0; i < 3; ++i) {
            e.CreateObject("Leaver").AddComponent<SceneLeaver>();
            e.CreateObject("Recorder").AddComponent<Recorder>();
        }
    });
    engine.scenes().Register("Empty", [](Engine&) {});
    engine.scenes().LoadScene("Busy");
    gCalls.clear();
    engine.Step(0.02f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Empty");
    EXPECT_EQ(engine.ObjectCount(), 0u);
    // One OnDestroy for each of the three recorders: none is skipped and none is told twice.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "OnDestroy"), 3);
}

// Destroys A before creating B, so that B may take over its slot. The old handle must then read as
// absent and not as B.
TEST(HandleTest, HandlesReadAbsentAfterDestructionAndSlotsAreNotConfused) {
    Engine engine;
    GameObject& a = engine.CreateObject("A");
    Ref<GameObject> ra(a);
    engine.Destroy(a);
    engine.Step(0.02f);
    GameObject& b = engine.CreateObject("B");  // may reuse the slot of A
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b)->name(), "B");
}

}  // namespace
