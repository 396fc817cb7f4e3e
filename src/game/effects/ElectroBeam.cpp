/*
 * Lays a mesh strip along a path once, then shakes and fades it on every tick until the beam asks
 * to be destroyed. The constructor builds the rest shape and freezes it; each tick goes back to
 * that grid, applies the wave for the current time and rebuilds the strip, so the shaking does not
 * pile up from frame to frame.
 */
#include "game/effects/ElectroBeam.h"

#include "app/Global.h"
#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/EffectSkinSource.h"
#include "game/paths/BezierPath.h"
#include "game/paths/MeshSkin.h"

ElectroBeam::ElectroBeam(const BezierPath& path) {
    auto* skin = new MeshSkin();
    skin->init(16, isHighDetail() ? 3 : 2);
    skin->setFromQuad(findEffectQuad(L"electroBeam1:3"), false, false, false);
    // Tiled along the path from a random start, each column of its own thickness.
    skin->setTextureTiling(false, randomUnit(), 0.0f, path.totalLength, 0.0f);
    for (int32_t c = 0; c < skin->_knotsX; ++c) {
        // One factor from 0.5 to 1.5 serves both arguments, and it must be set before the layout
        // below uses the columns.
        const float s = randomUnit() + 0.5f;
        skin->setColumnScale(c, s, s);
    }
    skin->layoutAlongPathFraction(path);
    skin->freezeGrid();
    skin->buildStripIndices();
    pSkin = skin;
    bOwnsSkin = true;
    position = path.evaluate(0.0f, nullptr, true, true);
    updateVisuals();
}

MeshSkin* ElectroBeam::mesh() const { return static_cast<MeshSkin*>(pSkin); }

void ElectroBeam::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    // The rest shape, shaken: the start and end columns along, the middle across.
    MeshSkin* skin = mesh();
    skin->unfreezeGrid();
    skin->applyWave(static_cast<float>(time), 5.0f, 8.0f * PI, 8.0f * PI, MeshSkin::Pair{1.0f, 0.0f},
                    MeshSkin::Pair{0.0f, 1.0f}, MeshSkin::Pair{0.0f, 1.0f}, MeshSkin::Pair{1.0f, 0.0f});
    skin->buildStripIndices();

    const double a = timeInState;
    // Leaving here keeps the fade below from running with an age above 1, where alpha would turn
    // negative and spill through the shift.
    if (a > 1.0) {
        bDestroyRequested = true;
        return;
    }
    // Quadratic, so the beam stays bright at first: at half a second alpha is 255 - 63.75, cut to
    // 191.
    const int alpha = static_cast<int>(255.0 - 255.0 * a * a);
    color = (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}
