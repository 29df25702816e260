#pragma once
// Two single-instance bases for scene components. Their "static" state is the run's (kept in
// the session), so each engine starts without an instance.
//
// GenericSingletonClass<T>: Instance() finds or makes the one T (an object named after the
// type), which survives scene loads; a second T removes its own object.
//
// Singleton<T>: Instance() finds the one T, or makes "~<type>"; once a T has been destroyed it
// answers nullptr for the rest of the run (with a warning), since that only happens while the
// game shuts down and nothing should bring the component back then.

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/GameSession.h"

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    static T* Instance() {
        GameSession& session = GameSession::Current();
        if (T* live = session.Instance<T>()) {
            return live;
        }
        if (T* found = engine::Engine::Current().FindObjectOfType<T>()) {
            session.Publish(*found);
            return found;
        }
        return &engine::CreateObject(typeid(T).name()).template AddComponent<T>();
    }

protected:
    void Awake() override {
        engine::DontDestroyOnLoad(gameObject());
        if (!GameSession::Current().Publish(static_cast<T&>(*this))) {
            engine::Destroy(gameObject());
        }
    }
    void OnDestroy() override {
        if (GameSession* session = GameSession::Find()) {
            session->Withdraw(static_cast<T&>(*this));
        }
    }
};

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        State& state = GameSession::Current().Own<State>();
        if (state.applicationIsQuitting) {
            engine::Log::Warning(std::string("[Singleton] Instance '") + typeid(T).name() +
                                 "' already destroyed on application quit. Won't create again "
                                 "- returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(state.lock);
        GameSession& session = GameSession::Current();
        if (T* live = session.Instance<T>()) {
            return live;
        }
        const auto all = engine::Engine::Current().FindObjectsOfType<T>();
        if (all.size() > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopenning the scene might fix it.");
            session.Publish(*all.front());
            return all.front();
        }
        if (all.empty()) {
            engine::GameObject& object = engine::CreateObject(std::string("~") + typeid(T).name());
            T& made = object.template AddComponent<T>();
            session.Publish(made);
            engine::DontDestroyOnLoad(object);
            engine::Log::Debug(std::string("[Singleton] An instance of ") + typeid(T).name() +
                               " is needed in the scene, so '" + object.name() + "' was created.");
            return &made;
        }
        session.Publish(*all.front());
        engine::Log::Debug("[Singleton] Using instance already created: " +
                           all.front()->gameObject().name());
        return all.front();
    }

protected:
    void OnDestroy() override {
        if (GameSession* session = GameSession::Find()) {
            session->Own<State>().applicationIsQuitting = true;
            session->Withdraw(static_cast<T&>(*this));
        }
    }

private:
    struct State {
        bool applicationIsQuitting = false;
        std::mutex lock;
    };
};
