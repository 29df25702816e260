/*
 * Fills the table of OpenGL function pointers from the current context and answers questions about
 * that context. Load must succeed before the pointers are used; if a function is missing or the
 * version is too old, it empties the table again and reports why. The loaded flag is set last, and
 * the query functions test it first, so they can be called without a context.
 */
#include "engine/render/GlApi.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine::gl {
namespace {

bool gLoaded = false;

}  // namespace

bool Load(ProcLoader loader, std::string* why) {
    gLoaded = false;
    std::string missing;
    if (loader == nullptr) {
        missing = "(no loader)";
    } else {
// Each entry is looked up under its full name, so GetError asks for "glGetError". Missing names
// are collected rather than stopping at the first, so the message lists them all.
#define PD_GL_FETCH(type, name)                                            \
    name = reinterpret_cast<type>(loader("gl" #name));                     \
    if (name == nullptr) {                                                 \
        missing += (missing.empty() ? "gl" : ", gl") + std::string(#name); \
    }
        PD_GL_FUNCTIONS(PD_GL_FETCH)
#undef PD_GL_FETCH
    }
    if (!missing.empty()) {
        if (why != nullptr) {
            *why = "missing OpenGL functions: " + missing;
        }
        Unload();
        return false;
    }
    // Some drivers hand out addresses for anything; the version settles what really runs.
    GLint major = 0, minor = 0;
    // These two queries exist only from OpenGL 3.0 on. An older context raises an error and leaves
    // the zeros, which fail the version test below; the loop after them clears that error.
    GetIntegerv(GL_MAJOR_VERSION, &major);
    GetIntegerv(GL_MINOR_VERSION, &minor);
    while (GetError() != GL_NO_ERROR) {
    }
    if (major < 3 || (major == 3 && minor < 3)) {
        if (why != nullptr) {
            *why = Str("OpenGL 3.3 is needed, the context offers ", major, ".", minor);
        }
        Unload();
        return false;
    }
    gLoaded = true;
    return true;
}

bool Loaded() {
    return gLoaded;
}

void Unload() {
#define PD_GL_CLEAR(type, name) name = nullptr;
    PD_GL_FUNCTIONS(PD_GL_CLEAR)
#undef PD_GL_CLEAR
    gLoaded = false;
}

std::string VersionString() {
    if (!gLoaded) {
        return "none";
    }
    const auto* text = reinterpret_cast<const char*>(GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(GetString(GL_RENDERER));
    return std::string(text != nullptr ? text : "?") + " on " +
           (renderer != nullptr ? renderer : "?");
}

bool SoftwareRenderer() {
    if (!gLoaded) {
        return false;
    }
    // Software rasterisers are recognised by a part of the renderer string, with matching case; an
    // unlisted one counts as hardware.
    const auto* renderer = reinterpret_cast<const char*>(GetString(GL_RENDERER));
    const std::string name = renderer != nullptr ? renderer : "";
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (name.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Returns false without a loaded table, since no error state can be read then.
bool CheckErrors(const char* where) {
    if (!gLoaded) {
        return false;
    }
    bool clean = true;
    // OpenGL can hold several error flags, and each call returns and clears one. The limit keeps a
    // context that reports errors without end from hanging the loop.
    for (int i = 0; i < 16; ++i) {
        const GLenum e = GetError();
        if (e == GL_NO_ERROR) {
            break;
        }
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", e);
        Log::Error(Str("OpenGL error ", code, " in ", where));
        clean = false;
    }
    return clean;
}

}  // namespace engine::gl
