#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (resizable, vsync, high-DPI
// aware), the event pump that feeds engine::Input and the pointer sink, the interface layer
// (UiDrawSurface) and screenshots.
//
// A frame with a window:
//   window.PumpEvents()              input for this frame; false once the player quits
//   window.ui().BeginFrame()
//   engine.Step(dt)                  the Renderer draws the scene at the frame end
//   window.ui().EndFrame()           the interface over it
//   window.SwapBuffers()
// Create the Renderer after Open() and destroy the Engine (and with it the Renderer) before
// the Window. Headless runs never open one.

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/GlApi.h"
#include "engine/window/InputRouter.h"
#include "engine/window/UiDrawSurface.h"

namespace engine {

class PointerSink;

struct WindowOptions {
    std::string title = "Pitch Duel";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool highDpi = true;
    bool hidden = false;  // for tools and tests that only read back pixels
    bool interfaceLayer = true;
    std::string fontDirectory = "/usr/share/fonts/truetype/dejavu";
};

struct WindowSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const WindowSize&) const = default;
};

class Window {
public:
    using Clock = std::chrono::steady_clock;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with the reason logged, when there is no display or no OpenGL 3.3; the window is
    // then closed and the game can fall back to running headless. One window at a time.
    // SDL's off-screen and dummy drivers count as no display unless SDL_VIDEODRIVER asks for
    // them: a window nobody can see would run until killed.
    bool Open(const WindowOptions& options = {});
    // Whether the session names a display to open a window on: DISPLAY, WAYLAND_DISPLAY, or a
    // video driver chosen on purpose with SDL_VIDEODRIVER.
    static bool DisplayNamed();
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Handles this frame's events: input (Input::NewFrame first, so key-downs last one frame),
    // pointers to the sink, resizes (passed on to the current engine's Renderer). False once
    // the window was asked to close.
    bool PumpEvents();
    void SwapBuffers();
    bool quitRequested() const { return quitRequested_; }

    // Window coordinates (pointer and interface units) and drawable pixels (rendering).
    WindowSize Size() const;
    WindowSize DrawableSize() const;
    // Asks for a new client size; the resize arrives through PumpEvents.
    void SetSize(int width, int height);

    // Not owned; set it to nullptr before the sink goes away.
    void SetPointerSink(PointerSink* sink) { pointers_ = sink; }
    // Called from PumpEvents when the window loses (true) or regains (false) the player:
    // focus, or the system's background and foreground events.
    std::function<void(bool)> onBackground;
    // Typed text (UTF-8, any script, from the keyboard's input method) and the editing keys,
    // delivered while text input is on.
    std::function<void(std::string_view)> onText;
    std::function<void()> onBackspace, onSubmit;
    // Text input on (an input field has focus): SDL composes typed text and, where the device
    // has one, shows its on-screen keyboard.
    void SetTextInput(bool on);
    bool textInput() const { return textInput_; }
    UiDrawSurface& ui() { return ui_; }

    // Reads the back buffer as drawn so far this frame (call before SwapBuffers).
    bool ReadPixels(Bitmap& out) const;
    // ReadPixels into a PNG file; false with an error logged on failure.
    bool SaveScreenshot(const std::filesystem::path& path) const;

    // Seconds from launch (SetLaunchTime, else the start of Open) to the end of the first
    // SwapBuffers; negative until then.
    double TimeToFirstFrame() const { return firstFrameSeconds_; }
    void SetLaunchTime(Clock::time_point launch) {
        launch_ = launch;
        launchSet_ = true;
    }

    static gl::ProcLoader GlProcLoader();
    SDL_Window* sdlWindow() const { return window_; }

private:
    void PushOutputSize() const;
    // While text input is on: true when e was typing (text or an editing key).
    bool HandleTextEvent(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    UiDrawSurface ui_;
    InputRouter input_;
    PointerSink* pointers_ = nullptr;
    bool quitRequested_ = false;
    bool sdlStarted_ = false;
    Clock::time_point launch_{};
    bool launchSet_ = false;
    double firstFrameSeconds_ = -1;
    bool textInput_ = false;
};

}  // namespace engine
