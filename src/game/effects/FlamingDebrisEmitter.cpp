/*
 * Makes the whole fan of burning pieces in its constructor and afterwards only watches for the
 * end. The pieces are handed the three smoke layers, which the emitter holds as its first
 * children, and tick asks for removal once those layers are empty.
 */
#include "game/effects/FlamingDebrisEmitter.h"

#include "game/effects/DebrisPiece.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/FlamingDebrisPiece.h"

FlamingDebrisEmitter::FlamingDebrisEmitter(Texture* debris, int count, uint32_t colour1Start, uint32_t colour1End,
                                           uint32_t colour2Start, const Vector& position, float z, float direction,
                                           float spread, float speedA, float speedB, float sizeA, float sizeB,
                                           double rate, double advance, uint32_t colour2End, uint32_t colour3Start,
                                           uint32_t colour3End) {
    // The smoke layers first, so every puff is drawn below the pieces.
    for (OqaBase*& layer : smokeLayers) {
        layer = new OqaBase();
        appendChild(layer);
    }

    for (int i = 0; i < count; ++i) {
        // Strength: most pieces fly near speed A, a few fall back towards B.
        const float r1 = randomUnit();
        const float r2 = randomUnit();
        const float angle = direction + (r2 - 0.5f) * spread;
        // Squaring r1 favours small values, so k runs from 1 down to 0.25 but stays mostly high:
        // r1 = 0.5 still gives 0.8125. The same k sets speed, size and rate, so the strongest
        // pieces get speedA and sizeB.
        const float k = 1.0f - 0.75f * r1 * r1;
        const float speed = speedB + (speedA - speedB) * k;
        const float size = sizeA + (sizeB - sizeA) * k;
        // Weak pieces live longer: k = 0.25 gives 0.4375 of the rate, about 2.3 times the flight
        // time.
        const double pieceRate = rate * (0.25 + 0.75 * k);
        appendChild(new FlamingDebrisPiece(colour1Start, colour1End, colour2Start, colour2End, colour3Start,
                                           colour3End, position, z, angle, speed, size, pieceRate, advance,
                                           smokeLayers[0], smokeLayers[1], smokeLayers[2]));
        // The sprite that burns: same throw, fading, in the piece's time.
        if (debris) appendChild(new DebrisPiece(debris, true, position, z, angle, speed, size, pieceRate, advance));
    }
}

void FlamingDebrisEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // The layers themselves stay children of the emitter, so their contents are tested and not its
    // own child list.
    if (!smokeLayers[0]->firstChild && !smokeLayers[1]->firstChild && !smokeLayers[2]->firstChild)
        bDestroyRequested = true;
}
