/*
 * Lends the engine the fixture's graphics object and takes it back before the members are
 * destroyed.
 */
#include "support/TextureFixtures.h"

WindowlessTextureEngine::WindowlessTextureEngine() {
    disk.engine.pGraphics = &graphics;
    disk.engine.hq2x = 1;
    disk.engine.bEnableDelayedLoad = true;
}

WindowlessTextureEngine::~WindowlessTextureEngine() { disk.engine.pGraphics = nullptr; }
