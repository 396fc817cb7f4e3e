#pragma once
// Pieces (nuts, screws, panels, glass, eggshell) that fly off a damaged or
// destroyed object, all thrown at once; the emitter goes with its last piece.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class Texture;

class DebrisEmitter : public OqaBase {
public:
    // Kinds that pick anew for every piece: a nut, screw or panel; glass.
    static constexpr int KIND_MIXED_METAL = 7;
    static constexpr int KIND_GLASS = 8;

    // Kinds 0 to 6 name one texture; 7 to 9 pick anew for every piece.
    DebrisEmitter(int kind, int count, bool bFade, const Vector& position, float z, float direction, float spread,
                  float speedFrom, float speedTo, float sizeFrom, float sizeTo, double timeFactor, double advance);
    ~DebrisEmitter() override = default;

    void tick(double time, double delta) override;

    // The kind's texture; NULL for a kind outside 0 to 9 (such a kind throws
    // nothing). Kinds 7 to 9 draw from the program-wide generator.
    static Texture* pickTexture(int kind);
};
