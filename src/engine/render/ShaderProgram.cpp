/*
 * Compiles and links a vertex and fragment pair and looks up its uniforms by name. Build puts a
 * common header before both sources, hands them to Compile and reports the first line of the
 * driver's log on failure. The object owns the linked program and deletes it on destruction, so
 * the GL context must still be current then.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

namespace engine {

namespace {

std::string FirstLine(const std::string& log) {
    const auto end = log.find('\n');
    return end == std::string::npos ? log : log.substr(0, end);
}

// Returns 0 on failure, with the log filled and the shader object already deleted; on success the
// caller owns the shader.
GLuint Compile(GLenum type, const std::string& source, std::string& log) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    log = FirstLine(buf.data());
    glDeleteShader(s);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const std::string& name, const char* vertex, const char* fragment,
                          std::string& error) {
    // The version directive has to open the source, so the shader texts must not carry their own.
    const std::string header = std::string(_desktop ? "#version 330 core\n" : "#version 300 es\n") +
                               "precision highp float;\nprecision highp int;\n"
                               "precision highp sampler2DShadow;\n";
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, log);
    if (!vs) {
        error = "shader '" + name + "' (vertex) does not compile: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = "shader '" + name + "' (fragment) does not compile: " + log;
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[512] = {};
        glGetProgramInfoLog(_program, sizeof buf, nullptr, buf);
        error = "shader '" + name + "' does not link: " + FirstLine(buf);
        return false;
    }
    return true;
}

// Remembers each location to spare repeated driver queries. An unknown or optimized-out name gives
// -1, which is stored as well and which the glUniform calls ignore.
GLint ShaderProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, loc);
    return loc;
}

}  // namespace engine
