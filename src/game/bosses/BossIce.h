#pragma once
// The ice boss's figure: a breathing body with two bending and two swinging
// limbs, drawn only for debugging, whose opaque texels become ice cubes,
// one in two in a checkerboard, each held to its place on its part. The
// figure itself is never hit and worth nothing: the server removes it, and
// everything it made, once its last cube is gone.
#include <cstdint>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Matrix.h"
#include "game/bosses/BossFigure.h"
#include "game/enemies/Enemy.h"

class Quad;

class BossIce : public Enemy {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t PARTS = 5;
    // One texel of the parts' pictures spans this many world units.
    static constexpr float TEXEL_UNITS = 10.0f;
    // A texel makes a cube from this alpha on.
    static constexpr uint32_t CUBE_MIN_ALPHA = 65;
    // One breath every four seconds.
    static constexpr float BREATH_RATE = 0.25f;

    float bodyScale = 1.5f;
    int32_t startHitPoints = 0;
    BossFigure figure;
    float breathPhase = 0.0f;
    // A plain object under the boss holding the cubes; a peer naming an
    // object of any other class is malformed.
    ObjectRef<OqaBase> cubeContainer{this};
    // By part index: bending limb 1, bending limb 2, limb 0, limb 1, body.
    Renderable* partTable[PARTS] = {};

    // The parts from "bossIceLUT", ten units a texel; outside the
    // statistics, no points; the drops a figure boss carries.
    BossIce();
    ~BossIce() override;

    void construct();
    // Every peer: the enemy's set-up, the cube container, the hit points,
    // orientation 2, the shared breath phase, then the cubes of the five parts.
    void local_construct(ReceivedPacket* from) override;

    // Breathes at the navigator's point, bends the limbs and moves every
    // cube's anchor; the server removes the figure once it has no cube.
    void tick(double time, double delta) override;
    // With the game helpers' debug bit the parts; then the cubes and the
    // rest of the boss's children.
    void render() override;
    // The parts take the world matrix.
    void updateVisuals() override;
    // The enemy's state, the cube container, the breath phase as a half.
    void netSerializeState(Packet& packet) override;

    // A cube's place in its part's frame and its size.
    struct CubePlace {
        float x, y, scale;
    };
    // One cube for every other texel (a checkerboard) of the quad's
    // picture with an alpha of at least CUBE_MIN_ALPHA, row by row. Fatal
    // when the picture keeps no pixels.
    static std::vector<CubePlace> cubesOf(const Quad* quad);
    // The cubes of part i into the cube container.
    void rasterisePart(int32_t i);
    int32_t cubeCount() const;
    // The size of a texel's cube by its alpha.
    static float cubeScaleFor(uint32_t alpha);
    // The part's quad (NULL when it has none).
    const Quad* partQuad(int32_t i) const;
};
