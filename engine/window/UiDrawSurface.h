#pragma once
// The 2-D layer over the scene, on Dear ImGui's draw lists: the interface tree draws shapes,
// pictures and text into the list under ImGui's own windows each frame, and EndFrame puts it on
// screen over the 3-D picture; the few panels that are ImGui windows (the diagnostics) come on
// top of it. Coordinates are window coordinates (Window::Size()).
//
// Fonts are DejaVu Sans and DejaVu Sans Bold, rasterised at a ladder of sizes scaled to the
// window (its height against 720 and the pixel density), so text stays crisp; when the window's
// scale changes by more than a fifth the atlas is rebuilt at the next BeginFrame, and fonts
// fetched before that must be fetched again (fontGeneration() tells).
//
// One frame:  BeginFrame()  ...engine step, the interface draws into foreground()...  EndFrame()
// and then Window::SwapBuffers().

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace engine {

class UiDrawSurface {
public:
    UiDrawSurface() = default;
    ~UiDrawSurface();
    UiDrawSurface(const UiDrawSurface&) = delete;
    UiDrawSurface& operator=(const UiDrawSurface&) = delete;

    // Called by the window once its GL context exists. Missing font files fall back to the
    // built-in font with a warning.
    bool Init(SDL_Window* window, void* glContext, const std::string& fontDirectory);
    void Shutdown();
    bool ready() const { return context_ != nullptr; }
    void ProcessEvent(const SDL_Event& event);
    // A panel of its own (the diagnostics) is under the pointer, or takes typed text: the
    // game should not also act on that input.
    bool WantsPointer() const;
    bool WantsKeys() const;

    void BeginFrame();
    void EndFrame();
    bool inFrame() const { return inFrame_; }

    // The game interface's list (under ImGui's windows). Valid between BeginFrame and
    // EndFrame; nullptr otherwise.
    ImDrawList* foreground() const;
    // The loaded font best suited to drawing text pixelSize tall (window units): the smallest
    // rasterised at least that large on screen, else the largest. Never null once ready.
    ImFont* Font(float pixelSize, bool bold = false) const;
    // The raster sizes in use (on-screen pixels), smallest first.
    std::vector<float> FontSizes(bool bold = false) const;
    std::uint64_t fontGeneration() const { return fontGeneration_; }
    float fontScale() const { return fontScale_; }
    bool fontsFromFiles() const { return fontsFromFiles_; }

    // The scale text should be rasterised at for the window as it is now.
    float WantedFontScale() const;

private:
    struct LoadedFont {
        ImFont* font;
        float rasterSize;  // on-screen pixels
        bool bold;
    };
    void BuildFonts(float scale);
    void UploadAtlas();

    SDL_Window* window_ = nullptr;
    ImGuiContext* context_ = nullptr;
    std::string fontDirectory_;
    std::vector<LoadedFont> fonts_;
    float fontScale_ = 0;
    std::uint64_t fontGeneration_ = 0;
    bool fontsFromFiles_ = false;
    bool inFrame_ = false;
    bool backendsUp_ = false;
    unsigned fontTexture_ = 0;  // the atlas, one channel
};

}  // namespace engine
