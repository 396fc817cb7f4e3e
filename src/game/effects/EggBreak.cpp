/*
 * Plays a texture's frames once at a random rate, then requests its own destruction.
 */
#include "game/effects/EggBreak.h"

#include "fx/ParticleThrow.h"
#include "game/effects/EffectFrames.h"
#include "game/effects/EffectRandom.h"

EggBreak::EggBreak(const Vector& at, float z) {
    pTexture = findEffectTexture(L"eggBreak");
    frameRate = 0.75f + 0.75f * randomUnit();
    // No skin before the first tick.
    position = Vector(at.x, at.y, z);
    updateVisuals();
}

void EggBreak::tick(double, double delta) {
    framePhase += frameRate * static_cast<float>(delta);
    // With 5 frames, each of the first four holds for a quarter of the phase and the last appears
    // only once it reaches 1.
    Skin* frame = oneShotEffectFrame(pTexture, framePhase);
    if (frame != pSkin) {
        pSkin = frame;
        updateVisuals();
    }
    if (framePhase >= 1.0f) bDestroyRequested = true;
}
