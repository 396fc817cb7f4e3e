/*
 * Throws a batch of crystal pieces from one point in the constructor, all sharing a skin that is
 * looked up once, and afterwards only waits. Each tick runs the base class first and then requests
 * destruction if no child is left, so a count of zero or less ends at the first tick.
 */
#include "game/effects/CrystalDebrisEmitter.h"

#include "game/effects/CrystalDebrisPiece.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"

CrystalDebrisEmitter::CrystalDebrisEmitter(int count, bool bFade, uint32_t colour, const Vector& position, float z,
                                           float direction, float spread, float speedFrom, float speedTo,
                                           float sizeFrom, float sizeTo, double timeFactor, double advance) {
    Skin* skin = findEffectSkin(L"debrisCrystal:0");
    for (int i = 0; i < count; ++i) {
        const float u1 = randomUnit();
        const float u2 = randomUnit();
        // One draw for speed and size, as for the other debris.
        const float angle = direction + (u2 - 0.5f) * spread;
        // With speeds 100 to 200, sizes 1 to 2 and a draw of 0.25, the piece gets speed 125 and
        // size 1.25.
        const float speed = speedFrom + (speedTo - speedFrom) * u1;
        const float size = sizeFrom + (sizeTo - sizeFrom) * u1;
        appendChild(new CrystalDebrisPiece(skin, bFade, colour, position, z, angle, speed, size, timeFactor, advance));
    }
}

void CrystalDebrisEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (!firstChild) bDestroyRequested = true;
}
