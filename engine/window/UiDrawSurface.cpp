#include "engine/window/UiDrawSurface.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Design sizes (at 720 pixels of window height) the atlas holds for each face.
constexpr float kBaseSizes[] = {14, 18, 24, 32, 48, 64};

// Latin-1 plus the punctuation a scoreboard or a menu tends to need (dashes, quotes, bullet,
// ellipsis, the euro sign).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0};

}  // namespace

UiDrawSurface::~UiDrawSurface() { Shutdown(); }

bool UiDrawSurface::Init(SDL_Window* window, void* glContext, const std::string& fontDirectory) {
    Shutdown();
    window_ = window;
    fontDirectory_ = fontDirectory;
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the layer is saved between runs
    io.LogFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        Log::Error("interface layer: the SDL back end does not start");
        Shutdown();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("interface layer: the OpenGL back end does not start");
        ImGui_ImplSDL2_Shutdown();
        Shutdown();
        return false;
    }
    backendsUp_ = true;
    BuildFonts(WantedFontScale());
    return true;
}

void UiDrawSurface::Shutdown() {
    if (context_ == nullptr) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    if (inFrame_) {
        ImGui::EndFrame();
        inFrame_ = false;
    }
    if (backendsUp_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        backendsUp_ = false;
    }
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    fonts_.clear();
    window_ = nullptr;
}

void UiDrawSurface::ProcessEvent(const SDL_Event& event) {
    if (context_ != nullptr) {
        ImGui::SetCurrentContext(context_);
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
}

float UiDrawSurface::WantedFontScale() const {
    if (window_ == nullptr) {
        return 1;
    }
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float density = h > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    const float layout = h > 0 ? static_cast<float>(h) / 720.0f : 1.0f;
    return std::clamp(layout, 0.5f, 2.5f) * std::clamp(density, 1.0f, 3.0f);
}

void UiDrawSurface::BuildFonts(float scale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fonts_.clear();
    const std::filesystem::path dir(fontDirectory_);
    const std::filesystem::path regular = dir / "DejaVuSans.ttf";
    const std::filesystem::path bold = dir / "DejaVuSans-Bold.ttf";
    std::error_code ec;
    fontsFromFiles_ = std::filesystem::exists(regular, ec) && std::filesystem::exists(bold, ec);
    if (!fontsFromFiles_) {
        Log::Warning("interface layer: DejaVu fonts not found in " + fontDirectory_ +
                     "; using the built-in font");
    }
    for (bool isBold : {false, true}) {
        for (float base : kBaseSizes) {
            const float size = std::round(base * scale);
            ImFontConfig config;
            // Oversampling pays for small text only; large glyphs are sharp as they are.
            config.OversampleH = size < 24 ? 2 : 1;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            ImFont* font = nullptr;
            if (fontsFromFiles_) {
                font = io.Fonts->AddFontFromFileTTF((isBold ? bold : regular).c_str(), size, &config,
                                                    kGlyphRanges);
            }
            if (font == nullptr) {
                config.SizePixels = size;
                font = io.Fonts->AddFontDefault(&config);
            }
            fonts_.push_back({font, size, isBold});
        }
    }
    // Upload: the backend keeps one texture for the atlas.
    if (backendsUp_) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    io.FontDefault = fonts_.empty() ? nullptr : fonts_[2].font;
    fontScale_ = scale;
    ++fontGeneration_;
}

void UiDrawSurface::BeginFrame() {
    if (context_ == nullptr || inFrame_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    const float wanted = WantedFontScale();
    if (std::abs(wanted / fontScale_ - 1.0f) > 0.2f) {
        BuildFonts(wanted);
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

void UiDrawSurface::EndFrame() {
    if (context_ == nullptr || !inFrame_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    inFrame_ = false;
}

ImDrawList* UiDrawSurface::foreground() const {
    if (context_ == nullptr || !inFrame_) {
        return nullptr;
    }
    ImGui::SetCurrentContext(context_);
    return ImGui::GetForegroundDrawList();
}

ImFont* UiDrawSurface::Font(float pixelSize, bool bold) const {
    if (context_ == nullptr) {
        return nullptr;
    }
    int h = 0, dh = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    SDL_GL_GetDrawableSize(window_, nullptr, &dh);
    const float density = h > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    const float onScreen = pixelSize * density;
    ImFont* largest = nullptr;
    float largestSize = 0;
    for (const LoadedFont& f : fonts_) {  // smallest first within each face
        if (f.bold != bold) {
            continue;
        }
        if (f.rasterSize >= onScreen * 0.95f) {
            return f.font;
        }
        if (f.rasterSize > largestSize) {
            largest = f.font;
            largestSize = f.rasterSize;
        }
    }
    return largest;
}

std::vector<float> UiDrawSurface::FontSizes(bool bold) const {
    std::vector<float> sizes;
    for (const LoadedFont& f : fonts_) {
        if (f.bold == bold) {
            sizes.push_back(f.rasterSize);
        }
    }
    return sizes;
}

}  // namespace engine
