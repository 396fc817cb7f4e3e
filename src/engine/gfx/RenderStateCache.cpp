/*
 * Sends an OpenGL state change when the requested value differs from the one remembered, and skips
 * it otherwise. The setters compare, send and then record, so the record has to match the context
 * for the skipping to be right. apply strings the setters together for one draw, and forget clears
 * the known marks, after which the next request of each kind is sent.
 */
#include "engine/gfx/RenderStateCache.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/gfx/GLCheck.h"
#include "engine/gfx/VertexBuffer.h"

void RenderStateCache::forget() {
    texturing = blend = replace = UNKNOWN;
    // The remembered values may stay, because they are read only while their flags are set.
    bBindingKnown = bModelViewKnown = bArrayKnown = false;
}

void RenderStateCache::noteBound(uint32_t handle) {
    boundTexture = handle;
    bBindingKnown = true;
}

void RenderStateCache::noteDeleted(uint32_t handle) {
    // OpenGL falls back to texture 0; a name made again later is a new texture.
    if (bBindingKnown && boundTexture == handle) boundTexture = 0;
}

void RenderStateCache::bindTexture(uint32_t handle) {
    if (bBindingKnown && boundTexture == handle) return;
    OQA_GL(glBindTexture(GL_TEXTURE_2D, handle));
    noteBound(handle);
}

void RenderStateCache::setTexturing(bool on) {
    if (texturing == known(on)) return;
    if (on)
        OQA_GL(glEnable(GL_TEXTURE_2D));
    else
        OQA_GL(glDisable(GL_TEXTURE_2D));
    texturing = known(on);
}

void RenderStateCache::setBlend(bool on) {
    if (blend == known(on)) return;
    if (on) {
        OQA_GL(glEnable(GL_BLEND));
        if (bAlphaTest)
            OQA_GL(glEnable(GL_ALPHA_TEST));
        else
            OQA_GL(glDisable(GL_ALPHA_TEST));
    } else {
        OQA_GL(glDisable(GL_BLEND));
        OQA_GL(glDisable(GL_ALPHA_TEST));
    }
    blend = known(on);
}

void RenderStateCache::setTexEnvReplace(bool on) {
    if (replace == known(on)) return;
    OQA_GL(glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, on ? GL_REPLACE : GL_MODULATE));
    replace = known(on);
}

void RenderStateCache::loadModelView(const float* m) {
    // Compared byte by byte, so 0.0 against -0.0 counts as a change and costs one extra load.
    if (bModelViewKnown && memcmp(modelView, m, sizeof modelView) == 0) return;
    OQA_GL(glLoadMatrixf(m));
    memcpy(modelView, m, sizeof modelView);
    bModelViewKnown = true;
}

void RenderStateCache::setVertexArray(const Vertex* data) {
    if (bArrayKnown && vertexArray == data) return;
    // Stride 0 means tightly packed: two floats of texture coordinates, four colour bytes, three
    // floats of position. The layout of Vertex must match.
    OQA_GL(glInterleavedArrays(GL_T2F_C4UB_V3F, 0, data));
    vertexArray = data;
    bArrayKnown = true;
}

void RenderStateCache::apply(const DrawState& state) {
    if (state.texture != 0) {
        bindTexture(state.texture);
        setTexturing(true);
        setTexEnvReplace(state.bReplace);
    } else {
        // Binding and texture environment have no effect with texturing off, so both stay as they
        // were.
        setTexturing(false);
    }
    setBlend(state.bBlend);
}
