/*
 * Turns each co_await in a routine into a WaitState in its promise, which Routine::Wait exposes to
 * whoever resumes it. Nothing here checks whether a wait is over, and every await suspends, even
 * one of zero seconds.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Logs and returns, so the exception does not reach the resumer and the routine ends at its final
// suspend, where Done is true.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(Str("routine stopped by an exception: ", e.what()));
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // Clears what the previous wait left behind, such as a WaitUntil condition and its captures.
    wait = {};
    wait.kind = WaitKind::GameTime;
    wait.seconds = w.seconds;
    // At game time 10, a wait of 2.5 gets the deadline 12.5.
    wait.deadline = Engine::Current().time().time + w.seconds;
    wait.frame = Engine::Current().time().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = WaitKind::RealTime;
    wait.seconds = w.seconds;
    wait.deadline = Engine::Current().time().unscaledTime + w.seconds;
    wait.frame = Engine::Current().time().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = WaitKind::Frame;
    wait.frame = Engine::Current().time().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFixedStep) {
    wait = {};
    wait.kind = WaitKind::FixedStep;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = WaitKind::Until;
    wait.condition = std::move(w.condition);
    wait.frame = Engine::Current().time().frameCount;
    return {};
}

}  // namespace engine
