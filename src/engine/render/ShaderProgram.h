#pragma once
// A linked GL program built from one pair of sources; the #version line is
// chosen for the context (ES 3.0 or desktop 3.3 core), the rest is shared.
#include <string>
#include <unordered_map>

#include "engine/render/Gl.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // Set once, from the context that was made.
    static void SetDesktopGl(bool desktop) { _desktop = desktop; }

    // Compiles and links; on failure returns false and fills error with one
    // line naming the shader.
    bool Build(const std::string& name, const char* vertex, const char* fragment,
               std::string& error);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name);
    GLuint id() const { return _program; }

private:
    static inline bool _desktop = false;
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace engine
