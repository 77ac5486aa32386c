#pragma once
// A linked GLSL ES 3.00 program. Needs the GL context current for its whole life.
#include <GLES3/gl3.h>

#include <string>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint Id() const { return program; }
    // -1 for a uniform the program does not use (GL ignores writes to -1).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

private:
    GLuint program = 0;
};
