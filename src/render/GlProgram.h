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

    // Compiles and links, or ends what Link began; false with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    // Build in two halves: Link asks for the compiles and the link without waiting for them (a
    // browser's GPU process works on them meanwhile), Linked waits for the outcome.
    void Link(const char* vertexSource, const char* fragmentSource);
    bool Linked(std::string& error);
    // Between Link and Linked.
    bool Linking() const { return pending != 0; }
    // 0 until linked.
    GLuint Id() const { return program; }
    // -1 for a uniform the program does not use (GL ignores writes to -1).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

private:
    GLuint program = 0;
    // Between Link and Linked.
    GLuint pending = 0;
    GLuint vertex = 0;
    GLuint fragment = 0;
};
