#pragma once
// A browser's GPU process builds a program's pipeline for the state it draws with at its first
// draw, and the commit of the frame that draws it waits for that. A triangle drawn with each
// program, in the state its first frames use, into a one-pixel picture of the window's formats
// (and flushed) has those builds done in the background, ahead of the first frame.
#include "render/GlState.h"

#include <GLES3/gl3.h>

#include <vector>

class ProgramPrewarm {
public:
    struct Draw {
        GLuint program = 0;
        // Float components of each vertex attribute, in location order, and the vertex's bytes.
        std::vector<GLint> attributes;
        GLsizei stride = 0;
        GlState::Blend blend = GlState::Blend::Off;
        bool depthTest = false;
        bool depthWrite = false;
    };

    // Needs the GL context current; leaves the window's framebuffer bound.
    static void Run(GlState& state, const std::vector<Draw>& draws);
};
