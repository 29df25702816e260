// Finding components by type goes through an index per class; it must give exactly what a scan
// over every object in creation order (each object's first matching component) gives, through
// classes below classes, interfaces beside Component, inactive and destroyed objects, components
// added to old objects and removed from them, and the frame's end that compacts the lists.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Tagged {
    virtual ~Tagged() = default;
};
struct Base : Component {};
struct Left : Base {};
struct Right : Base, Tagged {};
struct Other : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
struct Quiet : Component {};  // no hooks: drops out of the frame's lists

// The scan the index replaces.
template <class T>
std::vector<T*> Scan(const std::vector<Ref<GameObject>>& made) {
    std::vector<T*> found;
    for (const Ref<GameObject>& handle : made) {
        const GameObject* o = handle.Get();
        if (o == nullptr || o->destroyPending() || !o->activeInHierarchy()) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) {
                found.push_back(t);
                break;
            }
        }
    }
    return found;
}

template <class T>
void ExpectSame(Engine& engine, const std::vector<Ref<GameObject>>& made, const std::string& at) {
    const std::vector<T*> expected = Scan<T>(made);
    EXPECT_EQ(engine.FindObjectsOfType<T>(), expected) << at;
    EXPECT_EQ(engine.FindObjectOfType<T>(), expected.empty() ? nullptr : expected.front()) << at;
    for (const Ref<GameObject>& handle : made) {
        // (An object on its way out still answers GetComponent until it goes.)
        if (const GameObject* o = handle.Get(); o != nullptr && !o->destroyPending()) {
            T* first = nullptr;
            for (const auto& c : o->components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) {
                    first = t;
                    break;
                }
            }
            EXPECT_EQ(o->GetComponent<T>(), first) << at;
        }
    }
}

TEST(FindByType, TheIndexGivesWhatAScanOfEveryObjectGivesThroughEveryChange) {
    Engine engine;
    std::mt19937 rng(7);
    std::vector<Ref<GameObject>> made;
    const auto pick = [&]() -> GameObject* {
        if (made.empty()) {
            return nullptr;
        }
        return made[std::uniform_int_distribution<std::size_t>(0, made.size() - 1)(rng)].Get();
    };
    int seen = 0;  // searches that found something: the walk reaches real scenes
    for (int step = 0; step < 400; ++step) {
        const int what = std::uniform_int_distribution<int>(0, 9)(rng);
        GameObject* o = pick();
        switch (what) {
            case 0:
            case 1: {
                GameObject& fresh = engine.CreateObject("made");
                made.push_back(fresh);
                if (GameObject* parent = pick(); parent != nullptr && what == 1 &&
                                                 parent != &fresh && !parent->destroyPending()) {
                    fresh.transform().SetParent(&parent->transform());
                }
                break;
            }
            case 2:
                if (o != nullptr) {
                    o->AddComponent<Left>();
                }
                break;
            case 3:
                if (o != nullptr) {
                    o->AddComponent<Right>();
                }
                break;
            case 4:
                if (o != nullptr) {
                    o->AddComponent<Other>();
                    o->AddComponent<Quiet>();
                }
                break;
            case 5:
                if (o != nullptr) {
                    o->SetActive(!o->activeSelf());
                }
                break;
            case 6:
                if (o != nullptr && o->components().size() > 1) {
                    engine.Destroy(*o->components().back());
                }
                break;
            case 7:
                if (o != nullptr && step % 3 == 0) {
                    engine.Destroy(*o);
                }
                break;
            default:
                engine.Step(1.0f / 60.0f);  // destruction, then the lists compacted
                break;
        }
        std::string at = "step ";
        at += std::to_string(step);
        ExpectSame<Base>(engine, made, at);
        ExpectSame<Left>(engine, made, at);
        ExpectSame<Right>(engine, made, at);
        ExpectSame<Tagged>(engine, made, at);
        ExpectSame<Other>(engine, made, at);
        seen += engine.FindObjectOfType<Base>() != nullptr ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(seen, 200);
}

// The frame walks lists of the components that still have a hook; those that never override
// one drop out, and the rest keep being called in creation order, however the scene changes.
TEST(FindByType, UpdatesReachEveryLiveComponentOnceAFrameAfterOthersDropOut) {
    Engine engine;
    std::vector<Other*> others;
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = engine.CreateObject("object");
        o.AddComponent<Quiet>();
        others.push_back(&o.AddComponent<Other>());
        objects.push_back(o);
    }
    engine.Step(1.0f / 60.0f);
    objects[1]->SetActive(false);
    engine.Destroy(*objects[3]);
    engine.Step(1.0f / 60.0f);  // object 3 goes at this frame's end
    GameObject& late = engine.CreateObject("late");
    Other& lateOther = late.AddComponent<Other>();
    objects[1]->SetActive(true);
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(others[0]->updates, 4);
    EXPECT_EQ(others[1]->updates, 3) << "inactive for one frame";
    EXPECT_EQ(others[2]->updates, 4);
    EXPECT_EQ(others[4]->updates, 4);
    EXPECT_EQ(lateOther.updates, 2);
}

}  // namespace
