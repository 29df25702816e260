#pragma once
// One linked GLSL program; compile and link errors are logged with the program's name.

#include <string>
#include <unordered_map>

#include "engine/render/Matrix4.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Builds from sources; defines are inserted after the #version line. False on failure.
    bool Build(const std::string& name, const std::string& vertex, const std::string& fragment,
               const std::string& defines = {});
    void Release();
    bool valid() const { return program_ != 0; }
    void Use() const;

    // -1 for a uniform the program does not use (setting it is then a no-op).
    int Location(const char* name);
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, float x, float y);
    void Set(const char* name, Vec3 v);
    void Set(const char* name, float x, float y, float z, float w);
    void Set(const char* name, const Mat4& m);

private:
    unsigned program_ = 0;
    std::string name_;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
