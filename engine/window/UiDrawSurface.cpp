#include "engine/window/UiDrawSurface.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

// Design sizes (at 720 pixels of window height) the atlas holds for each face.
constexpr float kBaseSizes[] = {14, 18, 24, 32, 48, 64};

// Latin-1 plus the punctuation a scoreboard or a menu tends to need (dashes, quotes, bullet,
// ellipsis, the euro sign).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0};

// A face that cannot be read (or is not a font-sized regular file) gives nothing: the built-in
// face stands in.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::string text, error;
    if (!engine::ReadFileText(path, 32u << 20, text, error)) {
        return {};
    }
    return {text.begin(), text.end()};
}

}  // namespace

UiDrawSurface::~UiDrawSurface() {
    Shutdown();
}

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
    // The back end's shaders now, so its first frame does not make them (and a second font
    // texture with them); its own font texture goes at once: ours is a quarter of the size.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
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
    if (fontTexture_ != 0 && gl::Loaded()) {
        gl::DeleteTextures(1, &fontTexture_);
    }
    fontTexture_ = 0;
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

bool UiDrawSurface::WantsPointer() const {
    if (context_ == nullptr) {
        return false;
    }
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureMouse;
}

bool UiDrawSurface::WantsKeys() const {
    if (context_ == nullptr) {
        return false;
    }
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantTextInput;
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
    // Each face read once for all its sizes; the atlas only borrows the bytes while it builds.
    const std::vector<unsigned char> faces[2] = {
        fontsFromFiles_ ? ReadFile(regular) : std::vector<unsigned char>{},
        fontsFromFiles_ ? ReadFile(bold) : std::vector<unsigned char>{}};
    for (bool isBold : {false, true}) {
        for (float base : kBaseSizes) {
            const float size = std::round(base * scale);
            ImFontConfig config;
            // Oversampling pays for small text only; large glyphs are sharp as they are.
            config.OversampleH = size < 24 ? 2 : 1;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            ImFont* font = nullptr;
            const std::vector<unsigned char>& face = faces[isBold ? 1 : 0];
            if (!face.empty()) {
                config.FontDataOwnedByAtlas = false;
                // ImGui takes a mutable pointer but only reads through it.
                font = io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(face.data()),
                                                      static_cast<int>(face.size()), size, &config,
                                                      kGlyphRanges);
            }
            if (font == nullptr) {
                config.SizePixels = size;
                font = io.Fonts->AddFontDefault(&config);
            }
            fonts_.push_back({font, size, isBold});
        }
    }
    io.Fonts->Build();
    if (backendsUp_) {
        UploadAtlas();
    }
    // The glyphs are built and on the GPU: the sources and the CPU copy of the atlas can go.
    io.Fonts->ClearInputData();
    io.Fonts->ClearTexData();
    io.FontDefault = fonts_.empty() ? nullptr : fonts_[2].font;
    fontScale_ = scale;
    ++fontGeneration_;
}

void UiDrawSurface::UploadAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    if (fontTexture_ != 0) {
        gl::DeleteTextures(1, &fontTexture_);
    }
    // One byte a texel, read as white with that coverage: what the back end's RGBA texture
    // holds, in a quarter of the memory.
    gl::GenTextures(1, &fontTexture_);
    gl::BindTexture(GL_TEXTURE_2D, fontTexture_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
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
    return ImGui::GetBackgroundDrawList();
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
