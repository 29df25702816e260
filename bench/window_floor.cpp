// What a frame costs before the game draws anything: the floor under bench/frames.sh. Opens the
// game's 1280 x 720 window (SDL2, OpenGL 3.3 core) and times two loops:
//
//   clear   clear the window's framebuffer and swap: the driver's fixed cost per frame
//   empty   the game's Renderer with a camera and nothing else: the off-screen target at the
//           quality's resolution, its clear, the sky over every pixel, the stretch onto the
//           window, then the swap
//
//   bench_window_floor [--frames N] [--quality VERYLOW|LOW|MEDIUM]     (default 600, LOW)
//
// Run it under the same conditions as the game, e.g. under Xvfb with LP_NUM_THREADS and
// taskset for a two-core machine; it prints one line per loop with the frame-time percentiles.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(const char* what, std::vector<float> ms) {
    std::sort(ms.begin(), ms.end());
    double total = 0;
    for (float t : ms) {
        total += t;
    }
    const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
    std::printf("%-6s %zu frames, %.1f fps, frame time p50 %.2f ms, p95 %.2f ms, p99 %.2f ms\n",
                what, ms.size(), 1000.0 * static_cast<double>(ms.size()) / total, at(0.5), at(0.95),
                at(0.99));
}

template <typename Frame>
std::vector<float> Time(engine::Window& window, int frames, Frame frame) {
    std::vector<float> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames + 10 && window.PumpEvents(); ++i) {
        const Clock::time_point start = Clock::now();
        frame();
        window.SwapBuffers();
        if (i >= 10) {  // the first frames compile shaders and size buffers
            ms.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
        }
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    engine::RenderQuality quality = engine::RenderQuality::LOW;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--quality" && i + 1 < argc &&
                   engine::ParseRenderQuality(argv[i + 1], quality)) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: bench_window_floor [--frames N] [--quality VERYLOW|LOW|MEDIUM]\n");
            return 2;
        }
    }
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Window window;
    engine::WindowOptions options;
    options.vsync = false;
    options.interfaceLayer = false;
    if (!window.Open(options)) {
        std::fprintf(stderr, "bench_window_floor: no window (run it under xvfb-run)\n");
        return 1;
    }
    const std::vector<float> clear = Time(window, frames, [] {
        engine::gl::ClearColor(0.1f, 0.1f, 0.12f, 1);
        engine::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    });
    std::vector<float> empty;
    {
        engine::Engine engine;
        const engine::WindowSize size = window.DrawableSize();
        auto& renderer = engine.AddSystem<engine::Renderer>(engine::Window::GlProcLoader(),
                                                            size.width, size.height, quality);
        engine::GameObject& camera = engine.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        empty = Time(window, frames, [&] { engine.Step(1.0f / 60); });
        if (!renderer.ready()) {
            std::fprintf(stderr, "bench_window_floor: the renderer did not start\n");
            return 1;
        }
    }
    Report("clear", clear);
    Report("empty", empty);
    return 0;
}
