#pragma once
// Waiting routines: C++20 coroutines owned by a component and resumed by the engine.
//
//   engine::Routine GameLogic::StartTimer(float step) {
//       co_await engine::WaitForSeconds(step);      // game time: frozen at time scale 0
//       co_await engine::WaitForSecondsRealtime(3); // real time: runs on while paused
//       co_await engine::NextFrame();
//       co_await engine::NextFixedStep();
//       co_await engine::WaitUntil([this] { return ready; });
//   }
//
// Start one with Component::StartCoroutine(StartTimer(1)). It runs at once up to its first
// wait. It stops when its object is destroyed or deactivated, not when the component is
// disabled. A routine is resumed on the main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, GameTime, RealTime, Frame, FixedStep, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;  // GameTime/RealTime: how long, converted to a deadline on suspend
    double deadline = 0;
    std::uint64_t frame = 0;  // Frame: resume on a frame after this one
    std::function<bool()> condition;
};

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
};
struct NextFrame {};
struct NextFixedStep {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
public:
    struct promise_type {
        WaitState wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(NextFixedStep);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    WaitState& Wait() { return handle_.promise().wait; }
    void Resume() { handle_.resume(); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Identifies a started routine for StopCoroutine; 0 is "none".
using RoutineId = std::uint64_t;

}  // namespace engine
