/*
 * Throws a batch of debris pieces in the constructor, choosing a texture for each one, and then
 * lives only as long as it has children. A kind that yields no texture throws nothing, so the
 * emitter requests its own destruction at the first tick.
 */
#include "game/effects/DebrisEmitter.h"

#include "game/effects/DebrisPiece.h"
#include "fx/ParticleThrow.h"
#include "game/effects/EffectRandom.h"
#include "platform/ProgramRandom.h"

DebrisEmitter::DebrisEmitter(int kind, int count, bool bFade, const Vector& position, float z, float direction,
                             float spread, float speedFrom, float speedTo, float sizeFrom, float sizeTo,
                             double timeFactor, double advance) {
    for (int i = 0; i < count; ++i) {
        const float u1 = randomUnit();
        const float u2 = randomUnit();
        // Chosen inside the loop so that the mixed kinds can differ from piece to piece. The two
        // draws above are used up even when the piece is skipped.
        Texture* texture = pickTexture(kind);
        if (!texture) continue;
        // One draw for speed and size: bigger pieces fly faster when both ranges rise.
        const float angle = direction + (u2 - 0.5f) * spread;
        const float speed = speedFrom + (speedTo - speedFrom) * u1;
        const float size = sizeFrom + (sizeTo - sizeFrom) * u1;
        appendChild(new DebrisPiece(texture, bFade, position, z, angle, speed, size, timeFactor, advance));
    }
}

void DebrisEmitter::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    if (!firstChild) bDestroyRequested = true;
}

Texture* DebrisEmitter::pickTexture(int kind) {
    static const wchar_t* const names[] = {L"debrisNut",    L"debrisScrew",    L"debrisPanel", L"debrisGlass",
                                           L"debrisGlass2", L"debrisEggshell", L"debrisPanel"};
    // Mixed kinds turn into a table index: 7 gives 0 to 2, 8 gives 3 or 4, and 9 gives 0 to 5,
    // which covers each distinct name once because entry 6 repeats the panel.
    if (kind == 7) kind = static_cast<int>(programRandom() % 3);
    else if (kind == 8) kind = 3 + static_cast<int>(programRandom() & 1);
    else if (kind == 9) kind = static_cast<int>(programRandom() % 6);
    if (kind < 0 || kind > 6) return nullptr;
    return findEffectTexture(names[kind]);
}
