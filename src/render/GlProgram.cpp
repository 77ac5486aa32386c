#include "render/GlProgram.h"

#include <vector>

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    }
    return text.data();
}

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Why a program did not link: the log of the shader that did not compile, else the program's.
std::string LinkError(GLuint program, GLuint vertex, GLuint fragment) {
    for (const GLuint shader : {vertex, fragment}) {
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) {
            return InfoLog(shader, false);
        }
    }
    return InfoLog(program, true);
}
} // namespace

GlProgram::~GlProgram() {
    if (program != 0) {
        glDeleteProgram(program);
    }
    // Linked never asked (a build before it failed, or the renderer went first).
    if (Linking()) {
        glDeleteProgram(pending);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
    }
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    if (!Linking()) {
        Link(vertexSource, fragmentSource);
    }
    return Linked(error);
}

void GlProgram::Link(const char* vertexSource, const char* fragmentSource) {
    vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    pending = glCreateProgram();
    glAttachShader(pending, vertex);
    glAttachShader(pending, fragment);
    glLinkProgram(pending);
    // Sent now, so that the GPU starts on it while the caller goes on.
    glFlush();
}

bool GlProgram::Linked(std::string& error) {
    // One status query for the whole program: each query waits for the GPU, where a browser's
    // runs in another process, so the compiles' own are asked only when the link failed.
    GLint ok = GL_FALSE;
    glGetProgramiv(pending, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        program = pending;
    } else {
        error = LinkError(pending, vertex, fragment);
        glDeleteProgram(pending);
    }
    pending = 0;
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    vertex = 0;
    fragment = 0;
    return ok == GL_TRUE;
}
