/*
 * Turns GLSL source text into a linked program and sets its uniforms by name. Build inserts the
 * defines into both sources, compiles and links them, and keeps the program only if each step
 * succeeds. The Set overloads find the uniform through Location, which caches what it looks up,
 * and write to the program currently in use, so Use has to come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {
namespace {

// GLSL wants #version ahead of other code, so the defines go in after the first line, which must
// hold it. They must end in a newline, or the next source line would be joined to the last define.
std::string WithDefines(const std::string& source, const std::string& defines) {
    if (defines.empty()) {
        return source;
    }
    const std::size_t eol = source.find('\n');
    if (eol == std::string::npos) {
        return source + "\n" + defines;
    }
    return source.substr(0, eol + 1) + defines + source.substr(eol + 1);
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
    const GLuint shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    // The null length array makes GL read text up to its terminating zero.
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so log.data() is a valid empty string even when the reported
        // length is 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        gl::GetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error(Str("shader '", name, "' (", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                       ") does not compile: ", log.data()));
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

void ShaderProgram::Release() {
    if (program_ != 0 && gl::Loaded()) {
        gl::DeleteProgram(program_);
    }
    program_ = 0;
    // Uniform locations belong to one program and mean nothing in the next.
    locations_.clear();
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertex,
                          const std::string& fragment, const std::string& defines) {
    // The old program goes first, so a failed Build leaves the object invalid instead of holding
    // the previous program.
    Release();
    name_ = name;
    const GLuint vs = Compile(GL_VERTEX_SHADER, WithDefines(vertex, defines), name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, WithDefines(fragment, defines), name);
    // Both stages have been compiled by now, so one attempt logs the errors of both.
    if (vs == 0 || fs == 0) {
        if (vs != 0)
            gl::DeleteShader(vs);
        if (fs != 0)
            gl::DeleteShader(fs);
        return false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // The shaders are still attached, so this only marks them; GL frees them along with the
    // program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        gl::GetProgramInfoLog(program, length, nullptr, log.data());
        Log::Error(Str("shader '", name, "' does not link: ", log.data()));
        gl::DeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void ShaderProgram::Use() const {
    gl::UseProgram(program_);
}

int ShaderProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it == locations_.end()) {
        // A result of -1 is cached too, so an absent uniform is queried once.
        it = locations_.emplace(name, gl::GetUniformLocation(program_, name)).first;
    }
    return it->second;
}

void ShaderProgram::Set(const char* name, int v) {
    gl::Uniform1i(Location(name), v);
}
void ShaderProgram::Set(const char* name, float v) {
    gl::Uniform1f(Location(name), v);
}
void ShaderProgram::Set(const char* name, float x, float y) {
    gl::Uniform2f(Location(name), x, y);
}
void ShaderProgram::Set(const char* name, Vec3 v) {
    gl::Uniform3f(Location(name), v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* name, float x, float y, float z, float w) {
    gl::Uniform4f(Location(name), x, y, z, w);
}
void ShaderProgram::Set(const char* name, const Mat4& m) {
    // GL_FALSE means no transpose: the floats are read column by column.
    gl::UniformMatrix4fv(Location(name), 1, GL_FALSE, m.m.data());
}

}  // namespace engine
