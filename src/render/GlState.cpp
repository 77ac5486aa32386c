/*
 * Filters GL state changes by comparing each requested value with the last one set here and
 * calling GL only on a difference. Drawing code states what it needs before each draw, and repeats
 * cost a comparison. The memory is never read back from GL, so a change made elsewhere stays
 * unnoticed until Reset or ForgetTextures makes the next call go through.
 */
#include "render/GlState.h"

void GlState::UseProgram(GLuint id) {
    if (id != program) {
        glUseProgram(id);
        program = id;
    }
}

void GlState::BindVertexArray(GLuint array) {
    if (array != vertexArray) {
        glBindVertexArray(array);
        vertexArray = array;
    }
}

// A hit returns before the unit is selected, so the active unit afterwards need not be `unit`.
// Units past the remembered ones are bound on every call.
void GlState::BindTexture(GLenum unit, GLuint texture) {
    const GLenum index = unit - GL_TEXTURE0;
    if (index < textureUnits && textures[index] == texture) {
        return;
    }
    if (unit != activeUnit) {
        glActiveTexture(unit);
        activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (index < textureUnits) {
        textures[index] = texture;
    }
}

void GlState::BindFramebuffer(GLuint id) {
    if (id != framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, id);
        framebuffer = id;
    }
}

void GlState::Viewport(GLsizei width, GLsizei height) {
    if (width != viewportWidth || height != viewportHeight) {
        glViewport(0, 0, width, height);
        viewportWidth = width;
        viewportHeight = height;
    }
}

void GlState::SetBlend(Blend mode) {
    if (int(mode) == blend) {
        return;
    }
    if (mode == Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        // Unknown (-1) or Off (0); between the two blended modes GL_BLEND is already on.
        if (blend <= int(Blend::Off)) {
            glEnable(GL_BLEND);
        }
        if (mode == Blend::Straight) {
            // Alpha gets its own factors: 0.5 over an empty target leaves 0.5, where GL_SRC_ALPHA
            // would leave 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    blend = int(mode);
}

void GlState::SetDepthTest(bool on) {
    if (int(on) != depthTest) {
        on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        depthTest = int(on);
    }
}

void GlState::SetDepthWrite(bool on) {
    if (int(on) != depthWrite) {
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        depthWrite = int(on);
    }
}

void GlState::Reset() {
    *this = GlState();
}

void GlState::ForgetTextures() {
    for (GLuint& t : textures) {
        t = ~0u;
    }
}
