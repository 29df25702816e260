/*
 * Forwards each call to the clock of the current engine. No time is stored here, so the values
 * follow whichever engine is current, and an engine must be current before any call.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() {
    return Engine::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime;
}
double Time::time() {
    return Engine::Current().time().time;
}
double Time::unscaledTime() {
    return Engine::Current().time().unscaledTime;
}
float Time::timeScale() {
    return Engine::Current().time().timeScale;
}
void Time::Hold() {
    ++Engine::Current().time().holds;
}
void Time::Release() {
    int& holds = Engine::Current().time().holds;
    // Keeps the count from going below zero, where a later Hold would only bring it back to 0 and
    // fail to stop time.
    if (holds > 0) {
        --holds;
    }
}
bool Time::held() {
    return Engine::Current().time().holds > 0;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so game time can stop but not run backwards.
    Engine::Current().time().timeScale = scale < 0 ? 0 : scale;
}
std::uint64_t Time::frameCount() {
    return Engine::Current().time().frameCount;
}

}  // namespace engine
