#include "support/TextureFixtures.h"

#include <GL/gl.h>

#include "engine/gfx/Texture.h"

std::vector<uint32_t> readTexels(Texture& t) {
    std::vector<uint32_t> texels(static_cast<size_t>(t.realWidth) * t.realHeight);
    glBindTexture(GL_TEXTURE_2D, t.glTexHandle);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

WindowlessTextureEngine::WindowlessTextureEngine() {
    disk.engine.pGraphics = &graphics;
    disk.engine.hq2x = 1;
    disk.engine.bEnableDelayedLoad = true;
}

WindowlessTextureEngine::~WindowlessTextureEngine() { disk.engine.pGraphics = nullptr; }
