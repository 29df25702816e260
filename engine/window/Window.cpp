/*
 * Opens one SDL window with an OpenGL 3.3 core context, pumps its events and presents its frames.
 * Open() acquires SDL, the window, the context and the GL functions in that order, and a step that
 * fails after SDL has started calls Close(), which releases whatever exists in reverse.
 * PumpEvents() hands each event to the interface layer first, then to text entry, then to the
 * input router, so an earlier stage can keep it from the game. Calls that need the window check
 * window_ and do nothing, or report failure, while it is null.
 */
#include "engine/window/Window.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Shared by all Window objects, unlike isOpen(), which knows only its own window. Set once Open()
// has succeeded, cleared by the Close() of the window that holds it.
bool gWindowOpen = false;

// A variable that is set but empty counts as unset.
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

void* GetProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace

Window::~Window() {
    Close();
}

bool Window::DisplayNamed() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

gl::ProcLoader Window::GlProcLoader() {
    return &GetProc;
}

bool Window::Open(const WindowOptions& options) {
    if (isOpen()) {
        return true;
    }
    if (gWindowOpen) {
        Log::Error("window: only one window can be open at a time");
        return false;
    }
    // Without SetLaunchTime() the clock restarts at each Open(); a launch time that was set is
    // kept.
    if (!launchSet_) {
        launch_ = Clock::now();
    }
    // Touches must not double as mouse clicks and the other way round: the router turns both
    // into pointers itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error(std::string("window: no display (") + SDL_GetError() + ")");
        return false;
    }
    // Recorded before any later step can fail, so that Close() gives the subsystems back. If
    // SDL_InitSubSystem itself failed, this stays false and Close() has nothing to quit.
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!EnvSet("SDL_VIDEODRIVER") && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        Log::Error(std::string("window: no display (SDL found only its ") + driver + " driver)");
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Multisampling is done off-screen so it can change at run time; the window needs none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Sizes below 64 are raised to 64, so a request for 0x720 opens as 64x720.
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 64), std::max(options.height, 64), flags);
    if (window_ == nullptr) {
        Log::Error(std::string("window: cannot create it (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        Log::Error(std::string("window: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    // The context must be current before the GL functions are loaded and before the swap interval
    // is set, as both act on the current context.
    SDL_GL_MakeCurrent(window_, context_);
    std::string why;
    if (!gl::Load(GlProcLoader(), &why)) {
        Log::Error("window: " + why);
        Close();
        return false;
    }
    // A refused vsync is only logged: the window still works, but SwapBuffers() may then not wait
    // for the display.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Debug("window: vsync is not available");
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    gWindowOpen = true;
    quitRequested_ = false;
    firstFrameSeconds_ = -1;
    // SDL starts with text input on; it is on only while a field is being typed into.
    SDL_StopTextInput();
    textInput_ = false;
    // A failed interface layer does not fail Open(); the scene can still be drawn without it.
    if (options.interfaceLayer && !ui_.Init(window_, context_, options.fontDirectory)) {
        Log::Warning("window: running without the interface layer");
    }
    const WindowSize d = DrawableSize();
    Log::Debug(Str("window: ", d.width, "x", d.height, " pixels on the ",
                   SDL_GetCurrentVideoDriver(), " video driver, ", gl::VersionString()));
    return true;
}

// Safe to call repeatedly or after a partly failed Open(), since each handle is tested and then
// cleared. The order matters: the interface layer goes while its context exists, the context
// before its window, and the controllers before SDL's controller subsystem quits.
void Window::Close() {
    ui_.Shutdown();
    input_.CloseControllers();
    if (context_ != nullptr) {
        gl::Unload();  // the functions belong to this context
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Cleared only when this object had a window, so destroying a Window that never opened
        // does not free the slot another one holds.
        gWindowOpen = false;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(kSubsystems);
        sdlStarted_ = false;
        // The last user of SDL also shuts down what SDL started behind the subsystems (its
        // D-Bus connection among them), so nothing is left running or allocated.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
    pointers_ = nullptr;
}

WindowSize Window::Size() const {
    WindowSize s;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &s.width, &s.height);
    }
    return s;
}

WindowSize Window::DrawableSize() const {
    WindowSize s;
    if (window_ != nullptr) {
        SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    }
    return s;
}

void Window::SetSize(int width, int height) {
    if (window_ != nullptr) {
        SDL_SetWindowSize(window_, std::max(width, 64), std::max(height, 64));
    }
}

// Does nothing without a current engine or a Renderer. Passes drawable pixels, not window units:
// on a high-DPI display a 1280x720 window may have 2560x1440 of them.
void Window::PushOutputSize() const {
    if (!Engine::HasCurrent()) {
        return;
    }
    if (Renderer* renderer = Engine::Current().GetSystem<Renderer>()) {
        const WindowSize d = DrawableSize();
        renderer->SetOutputSize(d.width, d.height);
    }
}

bool Window::PumpEvents() {
    // Runs even without a window, so key-downs from the previous frame still expire.
    Input::NewFrame();
    if (window_ == nullptr) {
        return false;
    }
    const WindowSize size = Size();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        ui_.ProcessEvent(e);
        const bool pointerEvent = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                                  e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
        const bool keyEvent = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
        // What a panel of the interface's own takes does not reach the game as well; a
        // release still does, so no button stays held.
        const bool taken = (pointerEvent && e.type != SDL_MOUSEBUTTONUP && ui_.WantsPointer()) ||
                           (keyEvent && e.type != SDL_KEYUP && ui_.WantsKeys());
        // Comes before the router, so a typed letter does not also trigger a game key. Events that
        // are not typing return false and carry on below.
        if (textInput_ && HandleTextEvent(e)) {
            continue;  // typed into a field: not a game key
        }
        if (!taken) {
            input_.Handle(e, pointers_, size.width, size.height);
        }
        if (e.type == SDL_QUIT) {
            quitRequested_ = true;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                   e.window.windowID == SDL_GetWindowID(window_)) {
            quitRequested_ = true;
        } else if (onBackground) {
            // Focus and application events both report here, so the handler can be told the same
            // state twice in a row.
            if ((e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
                e.type == SDL_APP_WILLENTERBACKGROUND) {
                onBackground(true);
            } else if ((e.type == SDL_WINDOWEVENT &&
                        e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ||
                       e.type == SDL_APP_DIDENTERFOREGROUND) {
                onBackground(false);
            }
        }
    }
    input_.ApplyAxes();
    // Every frame rather than on resize events only: a Renderer added later learns it too.
    PushOutputSize();
    // Once set, the request stays until the next Open(), so later calls return false too.
    return !quitRequested_;
}

void Window::SetTextInput(bool on) {
    if (on == textInput_ || window_ == nullptr) {
        return;
    }
    textInput_ = on;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool Window::HandleTextEvent(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        if (onText) {
            onText(e.text.text);
        }
        return true;
    }
    if (e.type != SDL_KEYDOWN) {
        return false;  // releases reach the game, so no key it saw go down stays held
    }
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
            if (onBackspace) {
                onBackspace();
            }
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (onSubmit) {
                onSubmit();
            }
            return true;
        case SDLK_ESCAPE:
            return false;  // the game's back key still works while typing
        default:
            return true;  // a letter typed is text, not a game key
    }
}

void Window::SwapBuffers() {
    if (window_ == nullptr) {
        return;
    }
    SDL_GL_SwapWindow(window_);
    // Negative means no frame has been shown yet, so only the first swap after Open() is timed.
    if (firstFrameSeconds_ < 0) {
        firstFrameSeconds_ = std::chrono::duration<double>(Clock::now() - launch_).count();
        Log::Debug(Str("first frame after ", firstFrameSeconds_, " s"));
    }
}

bool Window::ReadPixels(Bitmap& out) const {
    if (window_ == nullptr || !gl::Loaded()) {
        Log::Error("screenshot: no window");
        return false;
    }
    const WindowSize d = DrawableSize();
    out = Bitmap(d.width, d.height, 3);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    // Rows must be tightly packed to match the bitmap. At a width of 1281, a row is 3843 bytes,
    // and OpenGL's default alignment of 4 would pad it to 3844, skewing the picture and writing
    // past the buffer.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, d.width, d.height, GL_RGB, GL_UNSIGNED_BYTE, out.pixels.data());
    out.FlipRows();  // OpenGL's first row is the bottom one
    return gl::CheckErrors("reading the back buffer");
}

bool Window::SaveScreenshot(const std::filesystem::path& path) const {
    Bitmap image;
    if (!ReadPixels(image)) {
        return false;
    }
    return PngWriter::Write(image, path);
}

}  // namespace engine
