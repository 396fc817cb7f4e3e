/*
 * Throws all its puffs in the constructor, then only waits for its own containers to empty. Each
 * round of the loop draws one angle, speed, rate and size, and the puffs it adds share that draw,
 * so the smoke and fire of one throw travel together. Puffs sent to an outside layer are not
 * waited for.
 */
#include "game/effects/SmokeEmitter.h"

#include "app/Global.h"
#include "fx/BurstParticle.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"

SmokeEmitter::SmokeEmitter(int32_t count, uint32_t colourA, uint32_t colourB, uint32_t colourC, OqaBase* layerA,
                           const Vector& at, float z, float speedFrom, float speedTo, float direction, float spread,
                           double rateFrom, double rateTo, float sizeFrom, float sizeTo, OqaBase* layerB,
                           OqaBase* layerC) {
    // All three containers are made even when outside layers are given, because tick reads each
    // one without a null check.
    pLayerA = new OqaBase();
    appendChild(pLayerA);
    pLayerB = new OqaBase();
    appendChild(pLayerB);
    pLayerC = new OqaBase();
    appendChild(pLayerC);
    OqaBase* const targetA = layerA ? layerA : pLayerA;
    OqaBase* const targetB = layerB ? layerB : pLayerB;
    OqaBase* const targetC = layerC ? layerC : pLayerC;

    Texture* smoke = findEffectTexture(L"smoke");
    Texture* fire = findEffectTexture(L"explosion");
    const bool bHighDetail = isHighDetail();
    for (int32_t i = 0; i < count; ++i) {
        // The fan's draw, then the speed it scales, the rate and the size.
        const ConeDraw cone = coneSpread(direction, spread, 1.0f);
        const float speed = randomRange(speedFrom, speedTo) * cone.speed;
        const double rate = rateFrom + (rateTo - rateFrom) * randomUnit();
        const float size = randomRange(sizeFrom, sizeTo);
        // The underlayer: quicker, up to half again as large, turned at random.
        if (bHighDetail && colourA != 0) {
            // The quicker rate shortens the life: a rate of 2 becomes 2.5 here, 0.4 s instead of
            // 0.5 s.
            const float grow = 1.0f + 0.5f * randomUnit();
            targetA->appendChild(
                new BurstParticle(false, colourA, smoke, at, z, speed, cone.angle, rate * 1.25, size * grow));
        }
        if (colourB != 0) targetB->appendChild(new BurstParticle(true, colourB, smoke, at, z, speed, cone.angle, rate, size));
        if (colourC != 0) targetC->appendChild(new BurstParticle(true, colourC, fire, at, z, speed, cone.angle, rate, size));
    }
}

void SmokeEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // If every puff went to outside layers, this already holds at the first tick.
    if (!pLayerA->firstChild && !pLayerB->firstChild && !pLayerC->firstChild) bDestroyRequested = true;
}
